/*
 * Gives the commands their common ground: the choice of language, error lines with exit codes,
 * strict reading of dates and times, and the parsing of options. Errors go to stderr, so stdout
 * holds only a command's results. The language named on the command line is kept here, so
 * VaelgKommandoSprog must run before FoelgSprogvalg for it to win over the settings. ReadOptions
 * fills an Options object and explains what is wrong, while ParseOptions is the short form that
 * only tells whether it went well.
 */
#include "cli/CliSupport.h"

#include <cstdio>
#include <utility>

#include "cli/Command.h"
#include "common/Tekst.h"
#include "platform/Sprogmiljoe.h"
#include "settings/Sprogvalg.h"

namespace km::cli {

namespace {

// Empty when the command line names no language. FoelgSprogvalg reads it to know whether the
// settings may decide.
std::optional<Sprog> kommandolinjensSprog;

} // namespace

// Takes effect at once, with the environment's language as the fallback, so that messages before
// any settings are opened have a language too.
void VaelgKommandoSprog(std::optional<Sprog> fraKommandolinjen) {
    kommandolinjensSprog = fraKommandolinjen;
    VaelgSprog(fraKommandolinjen.value_or(platform::MiljoetsSprog()));
}

// The order is command line, then settings, then environment. With a language given on the command
// line the store is not even read.
void FoelgSprogvalg(const SettingsStore& store) {
    if (!kommandolinjensSprog) {
        VaelgSprog(SprogAfIndstillinger(store, platform::MiljoetsSprog()));
    }
}

int UsageFailure(const std::string& usage) {
    return BadUsage(Udfyld(Tr("Kommandolinje", "Brug: %1"), {usage}));
}

void ErrorLine(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

// For a command that was understood but could not be carried out. BadUsage has its own exit code,
// so a script can tell the two apart.
int Failure(const std::string& message) {
    ErrorLine(message);
    return kFailure;
}

int BadUsage(const std::string& message) {
    ErrorLine(message);
    return kUsage;
}

// Takes digits only, so signs and spaces are refused. Too short a text gives an empty result
// before any character is read. "07" gives 0 and then 0 * 10 + 7 = 7. The callers here ask for at
// most four digits, far from what an int can hold.
std::optional<int> DigitsAt(const std::string& s, std::size_t from, std::size_t count) {
    if (s.size() < from + count) {
        return std::nullopt;
    }
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return std::nullopt;
        }
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

std::optional<TDateTime> ParseDate(const std::string& s) {
    // The length is tested first, which makes the fixed positions after it valid.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') {
        return std::nullopt;
    }
    const auto y = DigitsAt(s, 0, 4), m = DigitsAt(s, 5, 2), d = DigitsAt(s, 8, 2);
    // The digits may be fine and the day still not exist: 2026-02-30 is refused here.
    if (!y || !m || !d || !IsValidDate(*y, *m, *d)) {
        return std::nullopt;
    }
    return EncodeDate(*y, *m, *d);
}

std::optional<TDateTime> ParseClock(const std::string& s, bool withSeconds) {
    if (s.size() != (withSeconds ? 8u : 5u) || s[2] != ':' || (withSeconds && s[5] != ':')) {
        return std::nullopt;
    }
    const auto h = DigitsAt(s, 0, 2), m = DigitsAt(s, 3, 2);
    // Without seconds a 0 stands in, so that the test and the encoding below serve both forms.
    const auto sec = withSeconds ? DigitsAt(s, 6, 2) : std::optional<int>(0);
    // 23:59 is the last minute accepted; 24:00 is refused.
    if (!h || !m || !sec || *h > 23 || *m > 59 || *sec > 59) {
        return std::nullopt;
    }
    return EncodeTime(*h, *m, *sec);
}

// The length decides the form: 10 characters are a date, and 19 are the date, one space and a time
// with seconds (10 + 1 + 8).
std::optional<TDateTime> ParseDateOrDateTime(const std::string& s) {
    if (s.size() == 10) {
        return ParseDate(s);
    }
    if (s.size() != 19 || s[10] != ' ') {
        return std::nullopt;
    }
    const auto date = ParseDate(s.substr(0, 10));
    const auto time = ParseClock(s.substr(11), true);
    if (!date || !time) {
        return std::nullopt;
    }
    return *date + *time;
}

bool Options::Has(const std::string& name) const {
    return given_.count(name) != 0;
}

std::optional<std::string> Options::Get(const std::string& name) const {
    const auto it = given_.find(name);
    // A flag is stored with an empty list, so Has is true for it while Get gives nothing. Ask for
    // flags with Has.
    if (it == given_.end() || it->second.empty()) {
        return std::nullopt;
    }
    return it->second.front();
}

std::vector<std::string> Options::All(const std::string& name) const {
    const auto it = given_.find(name);
    return it == given_.end() ? std::vector<std::string>{} : it->second;
}

// Can be called whether or not a part was opened: without one it returns a shared empty object, in
// which no option is found.
const Options& Options::Part() const {
    static const Options kIngen;
    return part_.empty() ? kIngen : part_.front();
}

namespace {

// The pointer leads into the caller's list and is valid only as long as that list is.
const OptionSpec* Find(std::span<const OptionSpec> known, const std::string& name) {
    for (const OptionSpec& k : known) {
        if (name == k.name) {
            return &k;
        }
    }
    return nullptr;
}

} // namespace

// Reads the positional arguments first and then the options. An option whose spec has a part opens
// it: from then on names are looked up in that part first and then among the known ones, and each
// value is stored on the side where its name was found. The first error ends the reading.
Resultat<Options> ReadOptions(const std::vector<std::string>& args, std::span<const OptionSpec> known,
                              std::size_t positional) {
    if (args.size() < positional) {
        return Resultat<Options>::Fejlet(Tr("Kommandolinje", "For få argumenter"));
    }
    Options out;
    for (std::size_t i = 0; i < positional; ++i) {
        if (args[i].rfind("--", 0) == 0) {
            return Resultat<Options>::Fejlet(Udfyld(Tr("Kommandolinje", "Ukendt tilvalg: %1"), {args[i]}));
        }
        out.positional_.push_back(args[i]);
    }
    std::span<const OptionSpec> part;
    for (std::size_t i = positional; i < args.size(); ++i) {
        const std::string& name = args[i];
        const OptionSpec* spec = Find(part, name);
        // A name can be found in part only after the opener has added an element to part_, so
        // front() exists here.
        Options* into = spec != nullptr ? &out.part_.front() : &out;
        if (spec == nullptr) {
            spec = Find(known, name);
        }
        if (spec == nullptr) {
            return Resultat<Options>::Fejlet(Udfyld(Tr("Kommandolinje", "Ukendt tilvalg: %1"), {name}));
        }
        // Only the first opener counts. The part is opened at the end of the round, so the
        // opener's own value is stored outside it.
        const bool opens = !spec->part.empty() && out.part_.empty();
        if (spec->kind != OptionKind::List && into->Has(name)) {
            return Resultat<Options>::Fejlet(Udfyld(Tr("Kommandolinje", "%1 er givet to gange"), {name}));
        }
        // Creates the entry even when no value follows, which is what makes Has true for a flag.
        std::vector<std::string>& values = into->given_[name];
        if (spec->kind != OptionKind::Flag) {
            if (i + 1 >= args.size()) {
                return Resultat<Options>::Fejlet(Udfyld(Tr("Kommandolinje", "%1 kræver en værdi"), {name}));
            }
            // The next argument is taken whatever it looks like, so a value may begin with "--".
            // Moving i on keeps it from being read as an option.
            values.push_back(args[++i]);
        }
        if (opens) {
            part = spec->part;
            out.part_.emplace_back();
            out.opener_ = name;
        }
    }
    return out;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args,
                                    std::initializer_list<OptionSpec> known, std::size_t positional) {
    Resultat<Options> r =
        ReadOptions(args, std::span<const OptionSpec>(known.begin(), known.size()), positional);
    // The reason is dropped here; callers show their usage text instead. Use ReadOptions where the
    // user should see what was wrong.
    if (!r.Ok()) {
        return std::nullopt;
    }
    return std::move(r).Vaerdi();
}

} // namespace km::cli
