// kaldometer-cli months: the month overview's rows, averages and forecast.

#include <cstdio>
#include <optional>
#include <string>

#include "calllog/Datafiler.h"
#include "calllog/Maaneder.h"
#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "cli/Json.h"
#include "platform/Paths.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/posix/SystemClock.h"
#include "platform/sqlite/UserHive.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km::cli {

namespace {

// Prints month rows, averages and a forecast, all computed by FyldMaaneder from the data files of
// one folder, as tab-separated lines or as one JSON object. RunMonths settles the folder and the
// day first; the settings are opened only when no folder is given, and opening them can also
// change the language of later messages. The printing code formats the finished MaanedsOversigt,
// and a warning in it goes to stderr and decides the exit status while the rows still go to
// stdout.
std::string MonthsUsage() {
    return Tr(
        "Kommandolinje",
        "kaldometer-cli months [--folder DIR] [--today-is YYYY-MM-DD] [--json]\n"
        "    månedsoversigten fra datafilerne (standard: opkaldsmappen): måned for måned, snit og forventet");
}

// Builds the whole document in one string and writes it once. Texts go through JsonTekst, counts
// and amounts are plain integers, and a value that is absent becomes null, so each key is present
// in every object.
void UdskrivJson(const MaanedsOversigt& m, TDateTime idag) {
    std::string out = "{\"maaneder\":[";
    for (std::size_t i = 0; i < m.Raekker.size(); ++i) {
        const MaanedsRaekke& r = m.Raekker[i];
        const CivilDate d = DecodeDate(r.Maaned);
        out += (i == 0 ? "{" : ",{") + std::string("\"maaned\":") + JsonTekst(r.Tekst[0]) +
               ",\"aar\":" + std::to_string(d.year) + ",\"md\":" + std::to_string(d.month) +
               ",\"antal\":" + std::to_string(r.Antal) + ",\"sekunder\":" + std::to_string(r.Sekunder) +
               ",\"oere\":" + std::to_string(r.Oere) + ",\"tid\":" + JsonTekst(r.Tekst[2]) +
               ",\"forbrug\":" + JsonTekst(r.Tekst[3]) + ",\"pris_minut\":" + JsonTekst(r.Tekst[4]) +
               ",\"bytes\":" + (r.Bytes ? std::to_string(*r.Bytes) : std::string("null")) +
               ",\"data\":" + JsonTekst(r.DataTekst) + "}";
    }
    out += "],\"snit\":[";
    for (std::size_t i = 0; i < m.Snit.size(); ++i) {
        out += (i == 0 ? "" : ",") + (m.Snit[i] ? JsonTekst(*m.Snit[i]) : std::string("null"));
    }
    // The first row's amount is the basis of the forecast in øre. front() on an empty list is
    // undefined, so 0 stands in when no month was read.
    const std::int32_t denne = m.Raekker.empty() ? 0 : m.Raekker.front().Oere;
    // An empty forecast text means that there is no forecast, and the number then becomes null
    // too, so the two keys agree.
    out += "],\"forventet\":" + JsonTekst(m.Forventet) + ",\"forventet_oere\":" +
           (m.Forventet.empty() ? std::string("null") : std::to_string(Forventet(denne, idag))) +
           ",\"forventet_bytes\":" +
           (m.ForventetBytes ? std::to_string(*m.ForventetBytes) : std::string("null")) + "}\n";
    std::fputs(out.c_str(), stdout);
}

int RunMonths(const Args& args) {
    const auto o = ParseOptions(args, {{"--folder"}, {"--today-is"}, {"--json", OptionKind::Flag}});
    if (!o) {
        return UsageFailure(MonthsUsage());
    }
    std::optional<std::string> folder;
    if (o->Has("--folder")) {
        folder = WithFolderSlash(*o->Get("--folder"));
    }
    std::optional<TDateTime> idag;
    if (o->Has("--today-is")) {
        idag = ParseDate(*o->Get("--today-is"));
        if (!idag) {
            // A malformed date gets a message of its own, while a wrong option above gets the full
            // usage text. Both end with kUsage.
            return BadUsage(Udfyld(Tr("Kommandolinje", "Ugyldig dato: %1"), {*o->Get("--today-is")}));
        }
    }
    const bool json = o->Has("--json");
    const platform::SystemClock ur;
    if (!folder) {
        // The data folder of the settings.
        platform::UserHive hive = platform::OpenUserHive();
        if (!hive.registry) {
            return Failure(hive.error);
        }
        const SettingsStore store(*hive.registry, ur);
        FoelgSprogvalg(store);
        const StartDefaults defaults(StartContext{platform::ProgramFolder(), platform::DataFolder(), 0, 0});
        folder = defaults.ReadString(store, "Opkaldsmappe");
    }
    const Regional r = Regional::Danish();
    platform::PosixDurableFiles files;
    // The day given with --today-is replaces the clock's for the reading as well as for the
    // forecast in UdskrivJson, so both reckon from the same date.
    const TDateTime dag = idag.value_or(ur.Today());
    const Resultat<MaanedsOversigt> fyldt = FyldMaaneder(files, *folder, dag, r);
    if (!fyldt.Ok()) {
        return Failure(fyldt.Besked());
    }
    const MaanedsOversigt& m = *fyldt;
    // The months that were read are printed; a month left unread for its size fails the command.
    const int status = m.Advarsel.empty() ? kOk : Failure(m.Advarsel);
    if (json) {
        UdskrivJson(m, dag);
        return status;
    }
    for (const MaanedsRaekke& row : m.Raekker) {
        // These lines carry Tekst[1], which the JSON leaves out, while the data count and its text
        // are found only in the JSON.
        std::printf("%s\t%s\t%s\t%s\t%s\n", row.Tekst[0].c_str(), row.Tekst[1].c_str(), row.Tekst[2].c_str(),
                    row.Tekst[3].c_str(), row.Tekst[4].c_str());
    }
    std::printf("snit");
    for (const auto& s : m.Snit) {
        // A missing average is printed as an empty field, so that the averages after it keep their
        // positions.
        std::printf("\t%s", s.value_or("").c_str());
    }
    std::printf("\nforventet\t%s\n", m.Forventet.c_str());
    return status;
}

const Registration months{"months", &MonthsUsage, &RunMonths};

} // namespace

} // namespace km::cli
