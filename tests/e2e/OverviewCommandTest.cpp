/*
 * Tests the overview and export commands of kaldometer-cli on a small month file, both in what
 * they print and in what they change on disk. The fixture writes the file anew for each test and
 * fixes today's date, so periods and row numbers stay the same whenever the tests run. Listings
 * are compared as text; edits are checked by reading the records back at their byte offsets. Row
 * numbers count the rows listed, not the records in the file, so a deleted call shifts the rows
 * after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CallRecordBytes.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using km::test::ReadFile;
using km::test::RecordBytes;
using CliResult = km::test::RunResult;

// 36220 is 1 March 1999 (a Monday).
constexpr double k1Marts = 36220;

// Builds an active call. Time and price are each given twice, as text and as a number, and nothing
// here checks that they agree: "00:10:00" goes with 600 and "9,50" with 950. The clock text is
// 10:00 whatever the fraction of start says, and the listings show that text.
RecordBytes Opk(double start, const std::string& forb, const std::string& tid, const std::string& pris,
                std::uint16_t sek, std::uint16_t oere, const std::string& bruger) {
    RecordBytes r;
    r.Status(1).Start(start).Klokken("10:00").Forbindelse(forb).Tid(tid).Pris(pris).Bruger(bruger);
    r.Sek(sek).Oere(oere).Padding(0xCC);
    return r;
}

struct OverviewCli : ::testing::Test {
    km::test::TempDir dir;

    void SetUp() override {
        // Two active calls on 1 and 2 March and a deleted one on 3 March, which is today for these
        // tests. The names use one byte per letter, \xD8 for Ø, while the expected listings are
        // UTF-8.
        km::test::WriteRecords(dir.File("km031999.dat"),
                               {Opk(k1Marts + 0.4, "ISP", "00:10:00", "9,50", 600, 950, "Ib"),
                                Opk(k1Marts + 1.5, "Tele \xD8st", "00:01:00", "10,00", 60, 1000, "S\xF8s"),
                                Opk(k1Marts + 2.6, "ISP", "00:00:30", "1,25", 30, 125, "Ib").Status(0)},
                               {9, 9, 9}); // a fragment of a record cut short
    }

    CliResult Cli(std::vector<std::string> args) {
        // Goes in front of the caller's arguments. With today as 3 March, --month covers three
        // days and --today has only the deleted call.
        args.insert(args.begin(), {"overview", "--folder", dir.path.string(), "--today-is", "1999-03-03"});
        return km::test::RunCapturing({"KALDOMETER_HOME=" + dir.File("home")}, "kaldometer-cli", args, dir);
    }
};

TEST_F(OverviewCli, ListsSortsAndCountsTheSelectedRows) {
    CliResult r = Cli({"--month", "--sort", "5", "--select", "1,2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The figures for two calls on two days: 660 s and 1950 øre give 00:05:30 and 9,75 both per
    // day and per call, and 1950 / 11 minutes = 177.27 øre, cut to 1,77.
    EXPECT_EQ(
        r.out,
        "1999-03-02\tti\t10:00\tTele Øst\t00:01:00\t10,00\tSøs\t\t60\t1000\t\n"
        "1999-03-01\tma\t10:00\tISP\t00:10:00\t9,50\tIb\t\t600\t950\t\n"
        "status\tUdvalgte opkald\tAntal dage: 2\tAntal opkald: 2\t00:11:00\tKr. 19,50\tAntal brugere: 2\t\n"
        "statistik\t1\t00:05:30\t9,75\t00:05:30\t9,75\t1,77\t–\t–\t–\n");

    // A second sort reverses the direction; one selected row counts all rows over the period's days.
    r = Cli({"--month", "--sort", "3", "--sort", "3", "--select", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "1999-03-01\tma\t10:00\tISP\t00:10:00\t9,50\tIb\t\t600\t950\t");
    EXPECT_NE(r.out.find("status\tAlle opkald\tAntal dage: 3\tAntal opkald: 2\t"), std::string::npos);

    r = Cli({"--from", "1999-03-01", "--to", "1999-03-31", "--deleted", "--connection", "ISP"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The deleted call of 3 March comes first here, although an active ISP call lies two days
    // before it.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "1999-03-03\ton\t10:00\tISP\t00:00:30\t1,25\tIb\t\t30\t125\t");
    // An explicit period counts its full length, also the days after today.
    EXPECT_NE(r.out.find("Antal dage: 31\t"), std::string::npos);

    r = Cli({"--month", "--sort", "5", "--select", "1,2", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Cut where the second row begins, so the text compared lacks the closing brace of the first.
    EXPECT_EQ(
        r.out.substr(0, r.out.find("},{")),
        "{\"rows\":[{\"dato\":\"1999-03-02\",\"ugedag\":\"ti\",\"kl\":\"10:00\",\"forbindelse\":\"Tele Øst\","
        "\"tid\":\"00:01:00\",\"pris\":\"10,00\",\"bruger\":\"Søs\",\"note\":\"\",\"sek\":60,\"oere\":1000,"
        "\"bytes\":null,\"data\":\"–\"");
    EXPECT_NE(r.out.find("\"status\":[\"Udvalgte opkald\",\"Antal dage: 2\","), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"minut_kroner\":\"1,77\",\"dag_data\":\"–\",\"opkald_data\":\"–\",\"data\":\"–\","
                         "\"bytes\":0,\"opkald_med_data\":0}}\n"),
              std::string::npos)
        << r.out;
}

TEST_F(OverviewCli, TogglesEditsAndAddsCallsInTheFiles) {
    const std::string path = dir.File("km031999.dat");
    CliResult r = Cli({"--month", "--select", "1", "--toggle-status"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The listing printed after the action already reflects it: both ISP calls are deleted now and
    // neither is shown.
    EXPECT_EQ(r.out.find("ISP"), std::string::npos) << r.out;
    std::vector<std::uint8_t> bytes = ReadFile(path);
    // Three records and the fragment of 3 bytes: a change of status neither drops the fragment nor
    // pads it.
    ASSERT_EQ(bytes.size(), 3u * 148 + 3);
    // The status is the first byte of a record, so the second record's is at 148.
    EXPECT_EQ(bytes[0], 0) << "the first record is deleted";
    EXPECT_EQ(bytes[148], 1);

    // Editing the note of the remaining active call rewrites it in place.
    r = Cli({"--today", "--edit", "1", "--note", "x"});
    ASSERT_EQ(r.status, 2) << "no row today";
    r = Cli({"--month", "--edit", "1", "--note", "Tre og tyve tegn i note"});
    ASSERT_EQ(r.status, 0) << r.err;
    bytes = ReadFile(path);
    // The note has its length at offset 120 and its text from 121 up to 144. These 23 characters
    // fill the field exactly. Row 1 is now the second record, since the first was deleted above.
    EXPECT_EQ(bytes[148 + 120], 23);
    EXPECT_EQ(std::string(bytes.begin() + 148 + 121, bytes.begin() + 148 + 144), "Tre og tyve tegn i note");

    r = Cli({"--month", "--new", "--date", "1999-04-01", "--time", "08:15", "--connection", "ISP",
             "--duration", "01:30:00", "--kr", "3", "--ore", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The new call is listed although 1 April lies outside the period of --month.
    EXPECT_NE(r.out.find("1999-04-01\tto\t08:15\tISP\t01:30:00\t3,05\t\t\t5400\t305\t\n"), std::string::npos);
    // The call's own date picks the file, which did not exist before and now holds this one
    // record.
    bytes = ReadFile(dir.File("km041999.dat"));
    ASSERT_EQ(bytes.size(), 148u);
    // Seconds and øre are 16-bit numbers with the low byte first: 5400 is 24 + 21 * 256, and 305
    // is 49 + 1 * 256.
    EXPECT_EQ(bytes[110] | (bytes[111] << 8), 5400);
    EXPECT_EQ(bytes[112] | (bytes[113] << 8), 305);
}

TEST_F(OverviewCli, BadInputExitsWithItsStatus) {
    // The err text is only a part that must occur in the error output, not the whole message.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Status 1 is for a well-formed call that cannot be carried out, 2 for arguments that are
    // refused. Two cases sit just past a limit: a duration of 24:00:00 and a note of 24
    // characters. Row 4 is asked for where only two rows are listed.
    const Case cases[] = {
        {{"--from", "1999-03-03", "--to", "1999-03-02"}, 1, "Den valgte slutdato ligger før startdatoen."},
        {{"--file", "kmmarts.dat"}, 1, "kmmarts.dat"},
        {{"--today", "--month"}, 2, "Brug:"},
        {{"--from", "1999-03-01"}, 2, "Brug:"},
        {{"--month", "--sort", "9"}, 2, "--sort"},
        {{"--month", "--select", "4"}, 2, "findes ikke"},
        {{"--month", "--edit", "1", "--duration", "24:00:00"}, 2, "varighed"},
        {{"--month", "--new", "--date", "1999-03-02", "--time", "08:00", "--connection", "ISP"},
         2,
         "--duration"},
        {{"--month", "--edit", "1", "--note", "Fire og tyve tegn i note"}, 2, "23 tegn"},
        // A call's fields follow --new or --edit; before it they are no options of the overview.
        {{"--month", "--note", "x", "--edit", "1"}, 2, "Ukendt tilvalg: --note"},
        {{"--month", "--edit", "1", "--note", "a", "--note", "b"}, 2, "--note er givet to gange"},
        {{"--month", "--new", "--edit", "1"}, 2, "Kun én handling ad gangen"},
        {{"--month", "--edit"}, 2, "--edit kræver en værdi"},
    };
    const std::vector<std::uint8_t> before = ReadFile(dir.File("km031999.dat"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const CliResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // Compared once after all cases, so a refused --edit or --new that had still written to the
    // file would show here.
    EXPECT_EQ(ReadFile(dir.File("km031999.dat")), before);
}

TEST_F(OverviewCli, ExportsTheSelectedRowsOrAllInTheFilesCodePage) {
    // Replaces the fixture's records with three active calls on one day, so that a selection of
    // rows 1 and 3 has a gap to skip.
    km::test::WriteRecords(dir.File("km031999.dat"),
                           {Opk(k1Marts + 0.4, "ISP", "00:10:00", "9,50", 600, 950, "Ib"),
                            Opk(k1Marts + 0.5, "Tele \xE6\xF8\xE5", "00:01:00", "10,00", 60, 1000, "S\xF8s"),
                            Opk(k1Marts + 0.6, "Net", "00:00:30", "1,25", 30, 125, "Ib")});
    // Cli cannot be used here, as it puts the overview command first. The extra arguments come
    // last, and the period is explicit, so no date for today is needed.
    auto Export = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"export",     "--folder", dir.path.string(), "--from",
                                         "1999-03-01", "--to",     "1999-03-01"};
        args.insert(args.end(), extra.begin(), extra.end());
        return km::test::RunCapturing({"KALDOMETER_HOME=" + dir.File("home")}, "kaldometer-cli", args, dir);
    };
    CliResult r = Export({"--style", "tab", "--select", "1,3"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each row ends in a tab before the line break because the last field, the note, is empty. The
    // user is not among the fields of this style.
    EXPECT_EQ(
        r.out,
        "01-03-1999\tma\t10:00\tISP\t00:10:00\t9,50\t\r\n01-03-1999\tma\t10:00\tNet\t00:00:30\t1,25\t\r\n");
    r = Export({"--style", "copy", "--select", "1,3"});
    EXPECT_EQ(
        r.out,
        "01-03-1999\tma\t10:00\tISP\t00:10:00\t9,50\t\r\n01-03-1999\tma\t10:00\tNet\t00:00:30\t1,25\t\r\n");
    EXPECT_EQ(Export({"--style", "comma", "--style", "copy", "--select", "1,3"}).out, r.out)
        << "the last style given counts";
    r = Export({"--style", "print", "--select", "1,3"});
    EXPECT_NE(r.out.find("   01-03-1999  ma  10:00  Net               00:00:30    1,25  Ib        "),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Tele"), std::string::npos);
    // The totals cover the selected rows only: 600 + 30 s and 950 + 125 øre. The literal is split
    // after \xB8 because the b that follows would otherwise be read as a further hex digit.
    EXPECT_NE(r.out.find("   Antal opkald: 2\n   Samlet tid: 00:10:30\n   Samlet bel\xC3\xB8"
                         "b: Kr. 10,75\n"),
              std::string::npos);
    // An action of the overview is no option of the export.
    r = Export({"--style", "tab", "--edit", "1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Brug: kaldometer-cli export"), std::string::npos) << r.err;
    r = Export({"--style", "log", "--select", "1,3"});
    // Three calls of five lines each, despite the selection of two.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 15) << "the log takes every row";

    r = Export({"--style", "comma", "--select", "2", "--output", dir.File("ud.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Every field is quoted, which keeps the comma in "10,00" apart from the separators. The
    // letters æøå stay single bytes as in the data file, not UTF-8.
    EXPECT_EQ(ReadFile(dir.File("ud.txt")),
              (std::vector<std::uint8_t>({'"', '0', '1', '-', '0', '3', '-', '1', '9',  '9',  '9',  '"',
                                          ',', '"', 'm', 'a', '"', ',', '"', '1', '0',  ':',  '0',  '0',
                                          '"', ',', '"', 'T', 'e', 'l', 'e', ' ', 0xE6, 0xF8, 0xE5, '"',
                                          ',', '"', '0', '0', ':', '0', '1', ':', '0',  '0',  '"',  ',',
                                          '"', '1', '0', ',', '0', '0', '"', ',', '"',  '"',  '\r', '\n'})));
    // A folder in the way: the message, and the old file is left as it was.
    r = Export({"--style", "tab", "--output", dir.File("mangler/ud.txt")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Kaldometer kan ikke skrive til filen."), std::string::npos) << r.err;
    r = Export({"--style", "tab", "--connection", "Ingen", "--output", dir.File("ud.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The file held a row from the export above, so an empty result must also clear old content.
    EXPECT_EQ(std::filesystem::file_size(dir.File("ud.txt")), 0u) << "an empty list writes zero bytes";
}

} // namespace
