// kaldometer-cli price and holidays: the tariff engine without a display.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/CliPorts.h"
#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "common/Dialogs.h"
#include "common/Faelles.h"
#include "metering/Heltalsfejl.h"
#include "metering/HolyDays.h"
#include "metering/PrisKontekst.h"
#include "platform/Paths.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/posix/SystemClock.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsBackup.h"
#include "settings/SettingsStore.h"
#include "tariffs/DataTakst.h"
#include "tariffs/TakstOrdning.h"

namespace km::cli {

namespace {

// Prices a single call from a schemes file, or lists a year's holidays, and prints the result on
// stdout. RunPrice checks its options first, then imports the file into a registry in memory,
// finds the scheme's section, loads it into a PrisKontekst and asks that for the price. The order
// matters: the scheme must be read before its variables are computed, and both must be done before
// the price is calculated. Each failure returns before the printf, so a price line means the run
// succeeded. RunHolidays uses no settings and walks the calendar day by day.
class StderrHeltalsfejl : public HeltalsfejlRetter {
public:
    void Heltalsfejl(const std::string& felt, const std::string& vaerdi) override {
        // Writes a message but leaves dialogs.shown alone, so a bad integer field does not by
        // itself stop RunPrice from printing a price.
        ErrorLine(Udfyld(Tr("Kommandolinje", "Integerfejl i feltet %1! Værdien %2 bruges."), {felt, vaerdi}));
    }
};

std::optional<std::int32_t> ParseCount(const std::string& s, std::int32_t max) {
    // At most ten digits keeps std::stoll inside long long, so it cannot throw; 9999999999 still
    // converts and is then refused by the max test. Signs and blanks are refused because only
    // digits pass.
    if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const long long v = std::stoll(s);
    if (v > max) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(v);
}

std::string PriceUsage() {
    return Tr(
        "Kommandolinje",
        "kaldometer-cli price [--schemes FILE] --scheme NAME --date YYYY-MM-DD --start HH:MM:SS --seconds N "
        "[--megabytes MB [--used-megabytes MB]] [--isdn] [--now HH:MM:SS]\n"
        "    prisen i øre af et opkald under takstordningen \"Takster\\NAME\" i standardordningsfilen FILE "
        "(uden --schemes programmets egen takster.km2); under en dataordning også opkaldets MB (1 MB = "
        "1.000.000 byte, op til seks decimaler), når periodens datakvote er brugt med --used-megabytes MB "
        "før opkaldet");
}
std::string HolidaysUsage() {
    return Tr("Kommandolinje",
              "kaldometer-cli holidays YEAR\n    årets helligdage som YYYY-MM-DD, én pr. linje");
}

int RunPrice(const Args& args) {
    const auto o = ParseOptions(args, {{"--schemes"},
                                       {"--scheme"},
                                       {"--date"},
                                       {"--start"},
                                       {"--seconds"},
                                       {"--megabytes"},
                                       {"--used-megabytes"},
                                       {"--now"},
                                       {"--isdn", OptionKind::Flag}});
    if (!o) {
        return BadUsage(PriceUsage());
    }
    std::string schemes = o->Get("--schemes").value_or("");
    const std::string scheme = o->Get("--scheme").value_or("");
    const bool isdn = o->Has("--isdn");
    std::optional<TDateTime> date;
    // An absent option skips the parse and leaves its optional empty, while a malformed one gets
    // its own message. Missing required options are caught together further down.
    if (const auto v = o->Get("--date"); v && !(date = ParseDate(*v))) {
        return BadUsage(Tr("Kommandolinje", "--date skal være en dato som YYYY-MM-DD"));
    }
    std::optional<TDateTime> start;
    if (const auto v = o->Get("--start"); v && !(start = ParseClock(*v, true))) {
        return BadUsage(Tr("Kommandolinje", "--start skal være et klokkeslæt som HH:MM:SS"));
    }
    std::optional<std::int32_t> seconds;
    if (const auto v = o->Get("--seconds"); v && !(seconds = ParseCount(*v, 2147483647))) {
        return BadUsage(Tr("Kommandolinje", "--seconds skal være et helt antal sekunder"));
    }
    std::optional<std::uint64_t> bytes;
    std::optional<std::uint64_t> brugtFoer;
    // Returns true for an absent option too, with ud left empty; false means that an amount was
    // given but could not be read.
    const auto mb = [&](const char* navn, std::optional<std::uint64_t>& ud) {
        const auto v = o->Get(navn);
        return !v || (ud = BytesAfMB(*v)).has_value();
    };
    if (!mb("--megabytes", bytes) || !mb("--used-megabytes", brugtFoer)) {
        return BadUsage(
            Tr("Kommandolinje", "--megabytes og --used-megabytes skal være et antal MB som 12,5"));
    }
    std::optional<TDateTime> now;
    if (const auto v = o->Get("--now"); v && !(now = ParseClock(*v, true))) {
        return BadUsage(Tr("Kommandolinje", "--now skal være et klokkeslæt som HH:MM:SS"));
    }
    // Past this test date, start and seconds can be dereferenced. A used quota is accepted only
    // together with the call's own megabytes.
    if (scheme.empty() || !date || !start || !seconds || (brugtFoer && !bytes)) {
        return BadUsage(PriceUsage());
    }
    if (schemes.empty()) {
        schemes = platform::ProgramFolder() + "takster.km2";
    }
    std::error_code ec;
    if (!std::filesystem::exists(schemes, ec)) {
        return Failure(Udfyld(Tr("Kommandolinje", "Filen '%1' findes ikke."), {schemes}));
    }

    // --now is only a time of day, so it is placed on the call's date. A TDateTime counts days
    // with the time as a fraction, so 18:00 adds 0.75 to the date.
    PricingClock clock(now ? std::optional<TDateTime>(*date + *now) : std::nullopt);
    // The import goes into memory, so the schemes in the user's own settings are neither consulted
    // nor changed.
    MemoryRegistry registry;
    SettingsStore store(registry, clock);
    platform::PosixDurableFiles files;
    if (const Udfald imported = ImporterIndstillinger(store, files, schemes); !imported) {
        return Failure(imported.Besked());
    }
    const std::string section = "Takster\\" + scheme;
    if (!store.SectionExists(section)) {
        return Failure(
            Udfyld(Tr("Kommandolinje", "Takstordningen '%1' findes ikke i '%2'."), {scheme, schemes}));
    }
    if (!store.ValueExists(section, "Dato")) {
        // As the price comparison refuses a scheme that did not come from a schemes file.
        return Failure(
            Udfyld(Tr("Kommandolinje", "Takstordningen '%1' i '%2' har ingen Dato."), {scheme, schemes}));
    }

    StderrDialogs dialogs;
    StderrHeltalsfejl heltalsfejl;
    const THolyDays holyDays;
    TakstLager lager(store, dialogs);
    PrisKontekst ctx(clock, holyDays, dialogs, &heltalsfejl);
    ctx.SetISDN(isdn);
    lager.LaesTakstOrdning(section, ctx.Ordning());
    ctx.BeregnTakstVariabler();
    // Counts messages raised while the scheme was read or its variables were computed; stopping
    // here keeps stdout empty.
    if (dialogs.shown > 0) {
        return kFailure;
    }
    // The result must be stored in the context before BeregnPris, which is not passed it as an
    // argument.
    ctx.SetStartetNedsat(ctx.StartetINedsatTakst(*date, *start));
    const std::int32_t pris = ctx.BeregnPris(*seconds, ctx.Ordning().Taksttype, *date, *start,
                                             bytes.value_or(0), brugtFoer.value_or(0));
    std::printf("%d\n", pris);
    return kOk;
}

int RunHolidays(const Args& args) {
    if (args.size() != 1) {
        return BadUsage(HolidaysUsage());
    }
    const auto year = ParseCount(args[0], 9999);
    // ParseCount lets 0 through, so the lower bound is tested here.
    if (!year || *year < 1) {
        return BadUsage(Tr("Kommandolinje", "YEAR skal være et år fra 1 til 9999"));
    }
    const THolyDays holyDays;
    const TDateTime last = EncodeDate(*year, 12, 31);
    // Whole-day steps with both ends included give 365 or 366 tests, and output in date order.
    for (TDateTime d = EncodeDate(*year, 1, 1); d <= last; d += 1) {
        if (holyDays.IsHoliday(d)) {
            const CivilDate c = DecodeDate(d);
            std::printf("%04d-%02d-%02d\n", c.year, c.month, c.day);
        }
    }
    return kOk;
}

const Registration kPrice{"price", &PriceUsage, &RunPrice};
const Registration kHolidays{"holidays", &HolidaysUsage, &RunHolidays};

} // namespace

} // namespace km::cli
