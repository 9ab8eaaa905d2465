#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/DateTime.h"

namespace km {

class SettingsStore;

// The version this program writes as "Version" in "Start".
inline constexpr const char* kProgramVersion = KALDOMETER_VERSION; // the project version of the build

enum class StartType {
    Integer,
    Boolean, // stored "1"/"0", read as an integer (non-zero is true)
    Text,
    Folder, // a text that always ends with "/"
    Date,   // 8-byte binary date; today when missing
};

// What the defaults of "Start" depend on at run time.
struct StartContext {
    std::string programmappe; // the program's read-only files
    std::string datamappe;    // the user's writable data folder
    int screenWidth = 0;
    int windowWidth = 0; // of the status window
};

// Every value of section "Start" with its type and default, in one table.
class StartDefaults {
public:
    struct Entry {
        std::string name;
        StartType type;
        std::string def;         // decimal text for integers, "1"/"0" for booleans, empty for dates
        bool contextual = false; // the default comes from the StartContext
    };

    StartDefaults();
    explicit StartDefaults(StartContext context);

    const std::vector<Entry>& Entries() const { return entries_; }
    // Nothing for a name that is not a value of "Start".
    const Entry* Find(std::string_view name) const;

    // The default of a value; std::out_of_range for a name that is not in the table (a program error).
    const std::string& Text(std::string_view name) const;
    std::int32_t Integer(std::string_view name) const;
    bool Bool(std::string_view name) const;

    // The stored value with the table's default; a folder read always ends with "/".
    std::string ReadString(const SettingsStore& store, std::string_view name) const;
    std::int32_t ReadInteger(const SettingsStore& store, std::string_view name) const;
    bool ReadBool(const SettingsStore& store, std::string_view name) const;
    TDateTime ReadDate(const SettingsStore& store, std::string_view name) const;

    const StartContext& context() const { return context_; }

private:
    const Entry& Get(std::string_view name) const;

    StartContext context_;
    std::vector<Entry> entries_;
};

// The sound file "Lydfil" names: a name without a folder (the default "15min.wav") is one of the program's
// files in programmappe. Empty stays empty: no sound.
std::string LydfilSti(std::string_view lydfil, std::string_view programmappe);

// The default of a value that depends on no folder or screen ("LydTid" gives "15"); std::logic_error for
// one that does ("BURegFil", "Opkaldsmappe", "Left"): those need a StartDefaults with its context.
const std::string& StartDefault(std::string_view name);

// The stored value of "Start" under the table's default, for the values whose default depends on no
// folder or screen; std::logic_error for the others, as StartDefault.
std::int32_t StartInteger(const SettingsStore& store, std::string_view name);
bool StartBool(const SettingsStore& store, std::string_view name);
std::string StartText(const SettingsStore& store, std::string_view name);
TDateTime StartDate(const SettingsStore& store, std::string_view name);

// "Statusvindue": what a call does to the status window (at its start / at its end).
enum class Statusvindue {
    Bevar = 0,   // left as it is
    PopOp = 1,   // shown / minimised again
    Minimer = 2, // minimised / shown again
};
// The stored choice; a number that is none of them leaves the window as it is.
Statusvindue StartStatusvindue(const SettingsStore& store);

// A folder text with one "/" at its end (an empty text stays empty).
std::string WithFolderSlash(std::string folder);

} // namespace km
