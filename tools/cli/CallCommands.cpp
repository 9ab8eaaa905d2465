// kaldometer-cli calls | add | sum: the monthly call data files.

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "calllog/Datafiler.h"
#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "common/Faelles.h"
#include "common/Regional.h"
#include "platform/posix/PosixDurableFiles.h"

namespace km::cli {

namespace {

// Every text the command line writes uses ":" between hours and minutes, as the Danish defaults do.
Regional CliRegional() {
    return Regional::Danish();
}

// The usage texts are functions and not constants, so Tr runs when the text is needed, after the
// language has been chosen.
std::string CallsUsage() {
    return Tr("Kommandolinje",
              "kaldometer-cli calls FILE\n"
              "    skriver hver post i datafilen FILE i filens rækkefølge, med opkaldets byte til sidst");
}
std::string AddUsage() {
    return Tr("Kommandolinje", "kaldometer-cli add FILE --date YYYY-MM-DD --time HH:MM --connection NAME "
                               "--seconds N --ore N [--user U] [--note T]\n"
                               "    føjer et opkald til datafilen FILE");
}
std::string SumUsage() {
    return Tr("Kommandolinje", "kaldometer-cli sum --folder DIR --from YYYY-MM-DD --to YYYY-MM-DD [--json]\n"
                               "    sekunder og øre i alt for periodens opkald i datafilerne i DIR");
}

// Prints while it reads, so records already written to stdout stay there even if the walk later
// ends in an error. The exit code, not the output, tells whether the whole file was read.
int RunCalls(const Args& args) {
    if (args.size() != 1) {
        return UsageFailure(CallsUsage());
    }
    const std::string& path = args[0];
    const Regional r = CliRegional();
    try {
        platform::PosixDurableFiles files;
        DatafilLaeser laeser(files);
        // Every record in file order, whatever its day: the walk by day would skip damaged dates.
        const bool fundet = laeser.Gennemgaa(path, [&](std::span<const std::uint8_t> poster) {
            // LaesOpkald gets a pointer without a length, so the step relies on the span holding
            // whole records of kOpkaldBytes.
            for (std::size_t at = 0; at < poster.size(); at += kOpkaldBytes) {
                const TOpkald o = LaesOpkald(poster.data() + at);
                // A record whose Start is no date gets an empty date column and keeps its place in
                // the list.
                const std::string date = ErDato(o.Start) ? FormatDateTime("yyyy-mm-dd", o.Start, r) : "";
                // The call's bytes last, empty for a call without a count.
                const std::string bytes = o.Bytes ? std::to_string(*o.Bytes) : std::string();
                // Always twelve columns with tabs between them. Empty texts still leave their tab,
                // so a reader can go by the column number.
                std::printf("%u\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%u\t%u\t%d\t%s\n", o.Status, date.c_str(),
                            o.Klokken.c_str(), o.Forbindelse.c_str(), o.Tid.c_str(), o.Pris.c_str(),
                            o.Bruger.c_str(), o.Note.c_str(), o.Sek, o.Oere, o.Reserveret2, bytes.c_str());
            }
            return true;
        });
        // Comes before the test of fundet, so that an exception thrown here is reported with its
        // own text and not as a file that does not exist.
        laeser.KastAfviste();
        if (!fundet) {
            return Failure(Udfyld(Tr("Kommandolinje", "Filen findes ikke: %1"), {path}));
        }
    } catch (const std::exception& e) {
        return Failure(e.what());
    }
    return kOk;
}

// FILE must come first, as ParseOptions takes one positional argument and expects options after
// it. Wrong input gives the usage text before any file is touched.
int RunAdd(const Args& args) {
    const auto opts = ParseOptions(
        args, {{"--date"}, {"--time"}, {"--connection"}, {"--seconds"}, {"--ore"}, {"--user"}, {"--note"}},
        1);
    if (!opts) {
        return UsageFailure(AddUsage());
    }
    // An option left out gives an empty optional. The user and the note are not asked for here, as
    // they may be left out.
    const auto date = opts->Get("--date"), time = opts->Get("--time"), connection = opts->Get("--connection");
    const auto seconds = opts->Get("--seconds"), ore = opts->Get("--ore");
    if (!date || !time || !connection || !seconds || !ore) {
        return UsageFailure(AddUsage());
    }
    const auto d = ParseDate(*date);
    const auto t = ParseClock(*time, false);
    const auto sek = ParseWhole<std::int64_t>(*seconds);
    const auto oere = ParseWhole<std::int64_t>(*ore);
    // The duration and amount texts below are made from 32-bit numbers, so 2147483647 is the
    // largest value let through and 2147483648 gives the usage text.
    if (!d || !t || !sek || !oere || *sek < 0 || *sek > INT32_MAX || *oere < 0 || *oere > INT32_MAX) {
        return UsageFailure(AddUsage());
    }
    const Regional r = CliRegional();
    TOpkald o;
    o.Status = 1;
    // The date and the time of day are read separately and added to one moment.
    o.Start = *d + *t;
    // Minutes are "nn" here, because "mm" is the month, as in the date format used for the list of
    // calls.
    o.Klokken = FormatDateTime("hh:nn", o.Start, r);
    // Texts too long for their field in the record are cut to its capacity, not refused.
    o.Forbindelse = KlipTekst(*connection, kForbindelseKapacitet);
    o.Tid = KlipTekst(VarighedTekst(static_cast<std::int32_t>(*sek), r), kTidKapacitet);
    o.Pris = KlipTekst(BeloebTekst(static_cast<std::int32_t>(*oere)), kPrisKapacitet);
    // Without --user or --note the field is stored as an empty text.
    o.Bruger = KlipTekst(opts->Get("--user").value_or(""), kBrugerKapacitet);
    o.Note = KlipTekst(opts->Get("--note").value_or(""), kNoteKapacitet);
    o.Sek = static_cast<std::uint16_t>(*sek);
    o.Oere = static_cast<std::uint16_t>(*oere);
    platform::PosixDurableFiles files;
    // "BULog" is on by default, so the ".bak" copy is refreshed as the program does.
    const std::string& path = opts->Positional()[0];
    if (!GemOpkald(o, path, true, files)) {
        return Failure(Udfyld(Tr("Kommandolinje", "Opkaldet kunne ikke gemmes i %1"), {path}));
    }
    return kOk;
}

// Prints two numbers, or one JSON object with --json. The call data totals need a second pass over
// the files and are worked out only for JSON.
int RunSum(const Args& args) {
    const auto opts = ParseOptions(args, {{"--folder"}, {"--from"}, {"--to"}, {"--json", OptionKind::Flag}});
    if (!opts || !opts->Has("--folder") || !opts->Has("--from") || !opts->Has("--to")) {
        return UsageFailure(SumUsage());
    }
    const bool json = opts->Has("--json");
    // Get can be dereferenced without a check: Has was true, and ReadOptions accepts an option
    // that takes a value only together with that value.
    const auto from = ParseDate(*opts->Get("--from"));
    const auto to = ParseDate(*opts->Get("--to"));
    if (!from || !to) {
        return UsageFailure(SumUsage());
    }
    std::string folder = *opts->Get("--folder");
    // The file names are built from the folder's text, so "/data" becomes "/data/". An empty
    // folder is left empty: a slash would turn it into the root, whereas now it is reported as not
    // found.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    if (!std::filesystem::is_directory(folder)) {
        return Failure(Udfyld(Tr("Kommandolinje", "Mappen findes ikke: %1"), {folder}));
    }
    try {
        platform::PosixDurableFiles files;
        const PeriodeSum s = SummerPeriode(files, folder, *from, *to);
        if (json) {
            // The bytes of the calls that carry them, over the same months and days.
            DataSum data;
            DatafilLaeser laeser(files);
            // The data file is found from the first day of the month, while firstDay and lastDay
            // limit which of the month's days count.
            GennemgaaMaaneder(*from, *to, [&](int year, int month, int firstDay, int lastDay) {
                // A new sum for each month, added to the total afterwards, so the months cannot
                // mix.
                DataSum maaned;
                SummerMaaned(laeser, DatafilNavn(folder, EncodeDate(year, month, 1)), firstDay, lastDay,
                             maaned);
                data.Bytes += maaned.Bytes;
                data.Antal += maaned.Antal;
                return true;
            });
            // Before the printing, so that an exception here leaves stdout empty instead of giving
            // a total that lacks something.
            laeser.KastAfviste();
            // The object holds only numbers, so nothing has to be escaped. The casts make the
            // arguments match the format whatever type the platform uses for 64-bit numbers.
            std::printf("{\"sekunder\":%lld,\"oere\":%lld,\"bytes\":%llu,\"opkald_med_data\":%d}\n",
                        static_cast<long long>(s.Sekunder), static_cast<long long>(s.Oere),
                        static_cast<unsigned long long>(data.Bytes), data.Antal);
        } else {
            std::printf("%lld %lld\n", static_cast<long long>(s.Sekunder), static_cast<long long>(s.Oere));
        }
    } catch (const std::exception& e) {
        return Failure(e.what());
    }
    return kOk;
}

// These objects are built before main runs, which is how the commands become known by name;
// nothing else here refers to them. They hold the address of the usage function and not its text,
// as no language has been chosen that early.
const Registration calls{"calls", &CallsUsage, &RunCalls};
const Registration add{"add", &AddUsage, &RunAdd};
const Registration sum{"sum", &SumUsage, &RunSum};

} // namespace

} // namespace km::cli
