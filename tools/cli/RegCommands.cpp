// kaldometer-cli reg ...: the settings below the settings root of the user's hive.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/Command.h"
#include "common/DateTime.h"
#include "platform/qt/SystemClock.h"
#include "platform/sqlite/UserHive.h"
#include "settings/SettingsBackup.h"
#include "settings/SettingsStore.h"

namespace km::cli {

namespace {

constexpr const char* kUsageText =
    "kaldometer-cli reg get SECTION NAME          skriver værdien (binære datoer som YYYY-MM-DD HH:MM:SS)\n"
    "kaldometer-cli reg set SECTION NAME TEXT     skriver en tekstværdi\n"
    "kaldometer-cli reg set-date SECTION NAME D   skriver en binær dato (YYYY-MM-DD eller YYYY-MM-DD "
    "HH:MM:SS)\n"
    "kaldometer-cli reg list [SECTION]            sektionerne under roden, eller NAVN=VÆRDI for én sektion\n"
    "kaldometer-cli reg delete SECTION            sletter en sektion med alt under den\n"
    "kaldometer-cli reg export FILE               sikkerhedskopi af indstillingerne til FILE\n"
    "kaldometer-cli reg import FILE               indlæser indstillingerne fra FILE";

int Usage() {
    std::fprintf(stderr, "Brug:\n%s\n", kUsageText);
    return kUsage;
}

int Failure(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return kFailure;
}

void Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

std::string Two(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

std::string DateText(TDateTime dt) {
    const CivilDate d = DecodeDate(dt);
    const TimeOfDay t = DecodeTime(dt);
    std::string year = std::to_string(d.year);
    year.insert(0, year.size() < 4 ? 4 - year.size() : 0, '0');
    return year + "-" + Two(d.month) + "-" + Two(d.day) + " " + Two(t.hour) + ":" + Two(t.minute) + ":" +
           Two(t.second);
}

std::string Hex(const Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

// A binary value as the command line shows it: a date when it is one, otherwise hex.
std::string BinaryText(const Bytes& bytes) {
    TDateTime dt = 0;
    return DecodeBinaryDate(bytes, dt) ? DateText(dt) : Hex(bytes);
}

std::optional<int> Digits(const std::string& s, std::size_t from, std::size_t count) {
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

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS".
std::optional<TDateTime> ParseDate(const std::string& s) {
    if ((s.size() != 10 && s.size() != 19) || s[4] != '-' || s[7] != '-') {
        return std::nullopt;
    }
    const auto y = Digits(s, 0, 4), m = Digits(s, 5, 2), d = Digits(s, 8, 2);
    if (!y || !m || !d || *y < 1 || !IsValidDate(*y, *m, *d)) {
        return std::nullopt;
    }
    if (s.size() == 10) {
        return EncodeDate(*y, *m, *d);
    }
    if (s[10] != ' ' || s[13] != ':' || s[16] != ':') {
        return std::nullopt;
    }
    const auto hh = Digits(s, 11, 2), mm = Digits(s, 14, 2), ss = Digits(s, 17, 2);
    if (!hh || !mm || !ss || *hh > 23 || *mm > 59 || *ss > 59) {
        return std::nullopt;
    }
    return EncodeDateTime(*y, *m, *d, *hh, *mm, *ss);
}

int Get(SettingsStore& store, const Args& a) {
    Registry& reg = store.registry();
    const std::string path = store.KeyPath(a[1]);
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
    if (!store.SectionExists(a[1])) {
        return Failure("Sektionen '" + a[1] + "' findes ikke.");
    }
    Registry& reg = store.registry();
    const std::string path = store.KeyPath(a[1]);
    for (const std::string& name : store.ReadSection(a[1])) {
        if (const auto text = reg.ReadString(path, name)) {
            Print(name + "=" + *text);
        } else if (const auto bytes = reg.ReadBinary(path, name)) {
            Print(name + "=" + BinaryText(*bytes));
        }
    }
    return kOk;
}

int Run(const Args& a) {
    if (a.empty()) {
        return Usage();
    }
    const std::string& verb = a[0];
    const std::size_t n = a.size();
    const bool shapeOk = (verb == "get" && n == 3) || (verb == "set" && n == 4) ||
                         (verb == "set-date" && n == 4) || (verb == "list" && (n == 1 || n == 2)) ||
                         (verb == "delete" && n == 2) || (verb == "export" && n == 2) ||
                         (verb == "import" && n == 2);
    if (!shapeOk) {
        return Usage();
    }
    std::optional<TDateTime> date;
    if (verb == "set-date") {
        date = ParseDate(a[3]);
        if (!date) {
            std::fprintf(stderr, "Ugyldig dato: %s (brug YYYY-MM-DD eller YYYY-MM-DD HH:MM:SS)\n",
                         a[3].c_str());
            return kUsage;
        }
    }
    if (verb == "delete" && SplitKeyPath(a[1]).empty()) {
        std::fprintf(stderr, "Angiv en sektion; roden kan ikke slettes.\n");
        return kUsage;
    }

    platform::UserHive hive = platform::OpenUserHive();
    if (!hive.notice.empty()) {
        std::fprintf(stderr, "%s\n", hive.notice.c_str());
    }
    if (!hive.registry) {
        return Failure(hive.error);
    }
    const platform::SystemClock clock;
    SettingsStore store(*hive.registry, clock);

    if (verb == "get") {
        return Get(store, a);
    }
    if (verb == "set") {
        return store.WriteString(a[1], a[2], a[3]) ? kOk : Failure("Værdien kunne ikke skrives.");
    }
    if (verb == "set-date") {
        return store.WriteDate(a[1], a[2], *date) ? kOk : Failure("Datoen kunne ikke skrives.");
    }
    if (verb == "list") {
        return List(store, a);
    }
    if (verb == "delete") {
        if (!store.SectionExists(a[1])) {
            return Failure("Sektionen '" + a[1] + "' findes ikke.");
        }
        return store.EraseSection(a[1]) ? kOk : Failure("Sektionen '" + a[1] + "' kunne ikke slettes.");
    }
    if (verb == "import" && !std::filesystem::exists(a[1])) {
        std::fprintf(stderr, "Filen '%s' findes ikke; intet er indlæst.\n", a[1].c_str());
        return kOk;
    }
    const BackupResult result =
        verb == "export" ? EksporterIndstillinger(store, a[1]) : ImporterIndstillinger(store, a[1]);
    return result ? kOk : Failure(result.message);
}

const Registration registration{"reg", kUsageText, &Run};

} // namespace

} // namespace km::cli
