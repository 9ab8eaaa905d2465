#pragma once

// What the command groups share: messages on stderr with their exit status, and the date and time
// forms of the command line.

#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "common/Tekst.h"
#include "common/Udfald.h"

namespace km {
class SettingsStore;
}

namespace km::cli {

// The language of the command's texts: the one "--lang" named, else the locale's until a command opens the
// settings, then the settings' choice (FoelgSprogvalg).
void VaelgKommandoSprog(std::optional<Sprog> fraKommandolinjen);
void FoelgSprogvalg(const SettingsStore& store);

// "Brug: " and the usage text on stderr; kUsage.
int UsageFailure(const std::string& usage);

// line and a line end on stderr.
void ErrorLine(const std::string& line);

// message on stderr; kFailure.
int Failure(const std::string& message);

// message on stderr; kUsage.
int BadUsage(const std::string& message);

// The count digits of s from from as a number; nothing when s is shorter or one of them is no digit.
std::optional<int> DigitsAt(const std::string& s, std::size_t from, std::size_t count);

// The whole of s as a number of type T; nothing when any of it is no part of one or it does not fit.
template <class T> std::optional<T> ParseWhole(const std::string& s) {
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return v;
}

// YYYY-MM-DD, a real date.
std::optional<TDateTime> ParseDate(const std::string& s);

// HH:MM, or HH:MM:SS with seconds: a time of day.
std::optional<TDateTime> ParseClock(const std::string& s, bool withSeconds);

// YYYY-MM-DD or YYYY-MM-DD HH:MM:SS.
std::optional<TDateTime> ParseDateOrDateTime(const std::string& s);

// How an option of a command is given: "--name value" once, "--name" alone once, or "--name value" any
// number of times.
enum class OptionKind { Value, Flag, List };

struct OptionSpec {
    const char* name;
    OptionKind kind = OptionKind::Value;
    // The options of a part that this one opens (a call's fields after --new): the names after it are
    // looked up there first, and what they give is kept apart, in Options::Part.
    std::span<const OptionSpec> part = {};
};

// A command line taken apart by ParseOptions.
class Options {
public:
    const std::vector<std::string>& Positional() const { return positional_; }
    bool Has(const std::string& name) const;
    // The value of a Value option, nothing when it was not given.
    std::optional<std::string> Get(const std::string& name) const;
    // The values of a List option in the order given.
    std::vector<std::string> All(const std::string& name) const;
    // The options given after the option that opened a part (empty when none did), and its name.
    const Options& Part() const;
    const std::string& PartOpener() const { return opener_; }

private:
    friend Resultat<Options> ReadOptions(const std::vector<std::string>&, std::span<const OptionSpec>,
                                         std::size_t);
    std::vector<std::string> positional_;
    std::map<std::string, std::vector<std::string>> given_;
    std::vector<Options> part_; // none, or the one part opened
    std::string opener_;
};

// The one parser of every command's options: exactly `positional` leading arguments that do not start
// with "--", then options, each a known name followed by its value unless it is a flag, a Value or Flag at
// most once. Nothing on anything else; the command then prints its usage.
std::optional<Options> ParseOptions(const std::vector<std::string>& args,
                                    std::initializer_list<OptionSpec> known, std::size_t positional = 0);
// The same, failing with why: the first unknown option, one given twice or one without its value. At most
// one part is opened; a later opener is kept as any other option, for the command to refuse.
Resultat<Options> ReadOptions(const std::vector<std::string>& args, std::span<const OptionSpec> known,
                              std::size_t positional = 0);

} // namespace km::cli
