// kaldometer-cli reg ...: the settings below the settings root of the user's hive.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "common/DateTime.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/posix/SystemClock.h"
#include "platform/sqlite/UserHive.h"
#include "settings/SettingsBackup.h"
#include "settings/SettingsStore.h"

namespace km::cli {

namespace {

// Reads, writes, lists, deletes, exports and imports the user's settings from the command line.
// RunReg checks the verb, its argument count and any date before it opens the hive, so a malformed
// command never reaches the settings. It then builds one SettingsStore on the hive's registry and
// hands it to the branch for the verb. Get and List read values through the registry behind the
// store, and both show binary values through BinaryText, so a value looks the same in either.
std::string UsageText() {
    return Tr("Kommandolinje", "kaldometer-cli reg get SECTION NAME\n"
                               "    skriver værdien (binære datoer som YYYY-MM-DD HH:MM:SS)\n"
                               "kaldometer-cli reg set SECTION NAME TEXT\n"
                               "    skriver en tekstværdi\n"
                               "kaldometer-cli reg set-date SECTION NAME D\n"
                               "    skriver en binær dato (YYYY-MM-DD eller YYYY-MM-DD HH:MM:SS)\n"
                               "kaldometer-cli reg list [SECTION]\n"
                               "    sektionerne under roden, eller NAVN=VÆRDI for én sektion\n"
                               "kaldometer-cli reg delete SECTION\n"
                               "    sletter en sektion med alt under den\n"
                               "kaldometer-cli reg export FILE\n"
                               "    sikkerhedskopi af indstillingerne til FILE\n"
                               "kaldometer-cli reg import FILE\n"
                               "    indlæser indstillingerne fra FILE");
}

int Usage() {
    return BadUsage(Udfyld(Tr("Kommandolinje", "Brug:\n%1"), {UsageText()}));
}

void Print(const std::string& line) {
    // Written by length, so a value containing a NUL byte is printed whole and a percent sign is
    // not taken as a format.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

std::string Two(int v) {
    // Pads a single digit: 7 gives "07", while 12 stays "12".
    return (v < 10 ? "0" : "") + std::to_string(v);
}

std::string DateText(TDateTime dt) {
    const CivilDate d = DecodeDate(dt);
    const TimeOfDay t = DecodeTime(dt);
    std::string year = std::to_string(d.year);
    // Pads the year to four digits, so 987 becomes "0987". The size test keeps the unsigned
    // subtraction from wrapping when the year is longer than that.
    year.insert(0, year.size() < 4 ? 4 - year.size() : 0, '0');
    return year + "-" + Two(d.month) + "-" + Two(d.day) + " " + Two(t.hour) + ":" + Two(t.minute) + ":" +
           Two(t.second);
}

std::string Hex(const Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : bytes) {
        // High nibble first, two digits per byte and no separators: 0xAF gives "af". Empty input
        // gives an empty string.
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

// A binary value as the command line shows it: a date when it is one, otherwise hex.
std::string BinaryText(const Bytes& bytes) {
    TDateTime dt = 0;
    // The decoder decides, not the value's name: whatever it accepts as a date is shown as one. dt
    // is read only after a successful decode.
    return DecodeBinaryDate(bytes, dt) ? DateText(dt) : Hex(bytes);
}

int Get(SettingsStore& store, const Args& a) {
    Registry& reg = store.registry();
    const std::string path = store.KeyPath(a[1]);
    // Text is tried before binary. The value is printed alone, without its name, so a script can
    // use the output directly.
    if (const auto text = reg.ReadString(path, a[2])) {
        Print(*text);
        return kOk;
    }
    if (const auto bytes = reg.ReadBinary(path, a[2])) {
        Print(BinaryText(*bytes));
        return kOk;
    }
    return kFailure; // a missing value prints nothing
}

int List(SettingsStore& store, const Args& a) {
    if (a.size() == 1) {
        for (const std::string& section : store.ReadSections()) {
            Print(section);
        }
        return kOk;
    }
    // A missing section is an error here, so that it can be told from an existing section with no
    // values.
    if (!store.SectionExists(a[1])) {
        return Failure(Udfyld(Tr("Kommandolinje", "Sektionen '%1' findes ikke."), {a[1]}));
    }
    Registry& reg = store.registry();
    const std::string path = store.KeyPath(a[1]);
    for (const std::string& name : store.ReadSection(a[1])) {
        // A value that reads neither as text nor as binary is left out of the listing without a
        // message.
        if (const auto text = reg.ReadString(path, name)) {
            Print(name + "=" + *text);
        } else if (const auto bytes = reg.ReadBinary(path, name)) {
            Print(name + "=" + BinaryText(*bytes));
        }
    }
    return kOk;
}

int RunReg(const Args& a) {
    if (a.empty()) {
        return Usage();
    }
    const std::string& verb = a[0];
    const std::size_t n = a.size();
    // Each verb has a fixed argument count, which makes the later uses of a[1], a[2] and a[3]
    // valid. A new verb must be added here as well as given its own branch.
    const bool shapeOk = (verb == "get" && n == 3) || (verb == "set" && n == 4) ||
                         (verb == "set-date" && n == 4) || (verb == "list" && (n == 1 || n == 2)) ||
                         (verb == "delete" && n == 2) || (verb == "export" && n == 2) ||
                         (verb == "import" && n == 2);
    if (!shapeOk) {
        return Usage();
    }
    std::optional<TDateTime> date;
    if (verb == "set-date") {
        // Parsed before the hive is opened; the set-date branch later dereferences date on the
        // strength of this check.
        date = ParseDateOrDateTime(a[3]);
        if (!date) {
            return BadUsage(Udfyld(
                Tr("Kommandolinje", "Ugyldig dato: %1 (brug YYYY-MM-DD eller YYYY-MM-DD HH:MM:SS)"), {a[3]}));
        }
    }
    // A path that splits into no parts means the root, and deleting that would take all settings
    // with it.
    if (verb == "delete" && SplitKeyPath(a[1]).empty()) {
        return BadUsage(Tr("Kommandolinje", "Angiv en sektion; roden kan ikke slettes."));
    }

    platform::UserHive hive = platform::OpenUserHive();
    // A notice can come with a usable registry, so it is printed without ending the run; only a
    // missing registry does that.
    if (!hive.notice.empty()) {
        ErrorLine(hive.notice);
    }
    if (!hive.registry) {
        return Failure(hive.error);
    }
    const platform::SystemClock clock;
    // The store works on the registry owned by hive, so hive is declared first and is destroyed
    // after the store.
    SettingsStore store(*hive.registry, clock);
    FoelgSprogvalg(store);

    if (verb == "get") {
        return Get(store, a);
    }
    if (verb == "set") {
        return store.WriteString(a[1], a[2], a[3])
                   ? kOk
                   : Failure(Tr("Kommandolinje", "Værdien kunne ikke skrives."));
    }
    if (verb == "set-date") {
        return store.WriteDate(a[1], a[2], *date)
                   ? kOk
                   : Failure(Tr("Kommandolinje", "Datoen kunne ikke skrives."));
    }
    if (verb == "list") {
        return List(store, a);
    }
    if (verb == "delete") {
        // Tested separately so that a missing section and a failed deletion give different
        // messages.
        if (!store.SectionExists(a[1])) {
            return Failure(Udfyld(Tr("Kommandolinje", "Sektionen '%1' findes ikke."), {a[1]}));
        }
        return store.EraseSection(a[1])
                   ? kOk
                   : Failure(Udfyld(Tr("Kommandolinje", "Sektionen '%1' kunne ikke slettes."), {a[1]}));
    }
    // A missing import file gives a message but still returns kOk, so the exit code does not show
    // that nothing was imported.
    if (verb == "import" && !std::filesystem::exists(a[1])) {
        ErrorLine(Udfyld(Tr("Kommandolinje", "Filen '%1' findes ikke; intet er indlæst."), {a[1]}));
        return kOk;
    }
    platform::PosixDurableFiles files;
    // The command names the file itself: the programs it sets are shown, and imported.
    const auto vis = [](const std::vector<std::string>& programmer) {
        ErrorLine(Tr("Kommandolinje", "Programmer, der startes ved hver forbindelse:"));
        for (const std::string& p : programmer) {
            ErrorLine("  " + p);
        }
        return true;
    };
    // Only export and import get this far, as the other verbs have returned, so anything that is
    // not export is treated as import.
    const Udfald result = verb == "export" ? EksporterIndstillinger(store, files, a[1])
                                           : ImporterIndstillinger(store, files, a[1], vis);
    return result ? kOk : Failure(result.Besked());
}

const Registration registration{"reg", &UsageText, &RunReg};

} // namespace

} // namespace km::cli
