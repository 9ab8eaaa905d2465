#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/DateTime.h"
#include "settings/Registry.h"

namespace km {

// The settings root below the current user's hive.
inline constexpr const char* kSettingsRoot = "Software\\Tarnvig's Software\\Kaldometer";

// The one settings object of the program, used like an INI file laid over the registry: sections are
// keys below the settings root (a section with backslashes names a deeper key), values are strings.
class SettingsStore {
public:
    SettingsStore(Registry& registry, const Clock& clock);

    std::string ReadString(const std::string& section, const std::string& name, const std::string& def) const;
    // A missing value, or a text that is not an integer, reads as def.
    std::int32_t ReadInteger(const std::string& section, const std::string& name, std::int32_t def) const;
    // The integer read with def as default; any non-zero integer is true.
    bool ReadBool(const std::string& section, const std::string& name, bool def) const;

    bool WriteString(const std::string& section, const std::string& name, const std::string& text);
    bool WriteInteger(const std::string& section, const std::string& name, std::int32_t value);
    bool WriteBool(const std::string& section, const std::string& name, bool value);

    bool ValueExists(const std::string& section, const std::string& name) const;
    bool SectionExists(const std::string& section) const;
    bool DeleteKey(const std::string& section, const std::string& name);

    // Keys directly below the settings root.
    std::vector<std::string> ReadSections() const;
    // Keys directly below a section (for "Takster").
    std::vector<std::string> ReadSubSections(const std::string& section) const;
    // Value names of one section, in creation order.
    std::vector<std::string> ReadSection(const std::string& section) const;
    bool EraseSection(const std::string& section);

    // Binary values of the settings root key itself (the user records).
    bool ReadBinaryData(const std::string& name, Bytes& out) const;
    bool WriteBinaryData(const std::string& name, const Bytes& data);
    std::vector<std::string> RootValueNames() const;

    // A binary date of a section; today when missing or unreadable.
    TDateTime ReadDate(const std::string& section, const std::string& name) const;
    bool WriteDate(const std::string& section, const std::string& name, TDateTime date);

    // The full key path of a section below the hive.
    std::string KeyPath(const std::string& section) const;

    Registry& registry() const { return registry_; }
    const Clock& clock() const { return clock_; }

private:
    Registry& registry_;
    const Clock& clock_;
};

// A binary date on any key path below the hive; today's date when the value is missing or unreadable.
TDateTime LaesDato(Registry& registry, const Clock& clock, const std::string& keyPath,
                   const std::string& name);
bool GemDato(Registry& registry, const std::string& keyPath, const std::string& name, TDateTime date);

// 8-byte little-endian IEEE double.
Bytes EncodeBinaryDate(TDateTime date);
bool DecodeBinaryDate(const Bytes& bytes, TDateTime& out);

} // namespace km
