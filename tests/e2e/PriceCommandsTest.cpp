/*
 * Checks the price and holidays commands of kaldometer-cli against fixed results, using the
 * schemes file from the project's data folder. The fixture turns a scheme, a date, a start and a
 * number of seconds into a command line, runs it and returns status and output. Prices are printed
 * as whole øre on one line. Because the expected amounts come from the rates in that file, a
 * change to a rate there also changes what these tests must expect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestConfig.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using CliResult = km::test::RunResult;

const std::string kFil = std::string(KALDOMETER_DATA_DIR) + "/takster.km2";

struct PriceCli : ::testing::Test {
    km::test::TempDir dir;

    CliResult Cli(const std::vector<std::string>& args) {
        return km::test::RunCapturing({"KALDOMETER_HOME=" + dir.File("home")}, "kaldometer-cli", args, dir);
    }

    // Supplies all the required options, so a test can vary one value at a time; options in more
    // are added at the end.
    CliResult Price(const std::string& scheme, const std::string& date, const std::string& start,
                    const std::string& seconds, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"price", "--schemes", kFil,  "--scheme",  scheme, "--date",
                                         date,    "--start",   start, "--seconds", seconds};
        args.insert(args.end(), more.begin(), more.end());
        return Cli(args);
    }
};

} // namespace

TEST_F(PriceCli, PricesWithTheStandardSchemesFile) {
    struct Case {
        const char* scheme;
        const char* date;
        const char* start;
        const char* seconds;
        std::vector<std::string> more;
        const char* expected;
    };
    // 13 March 2000 is a Monday and 18 March a Saturday, so the dates select different rates. In
    // the case with 9800 MB already used, 9800 + 500 passes 10000 by 300 MB, and 300 * 10 øre
    // gives 3000; the 10 GB thus count as 10000 MB. The same 500 MB with nothing used before cost
    // 0.
    const Case cases[] = {
        {"TeleDanmark", "2000-03-13", "19:00:00", "3600", {}, "1317\n"},
        {"TeleDanmark", "2000-03-19", "10:00:00", "3600", {}, "882\n"}, // Sunday
        // Receiver lifted on a modem: 20 s fewer; on ISDN the full time.
        {"Cybercity ISDN", "2000-03-13", "19:00:00", "3600", {}, "741\n"},
        {"Cybercity ISDN", "2000-03-13", "19:00:00", "3600", {"--isdn"}, "745\n"},
        // Kind II: the discount depends on the clock at the moment of pricing.
        {"TeleDanmark Internet", "2000-03-13", "20:00:00", "7200", {"--now", "22:00:00"}, "1302\n"},
        {"TeleDanmark Internet", "2000-03-13", "20:00:00", "7200", {"--now", "18:30:00"}, "1752\n"},
        {"Tele Sønderjylland", "2000-03-18", "10:00:00", "1800", {}, "492\n"},
        {"Mobilix Nettid", "2000-03-13", "19:00:00", "3600", {}, "885\n"},
        {"InternetStik", "2000-03-13", "19:00:00", "3600", {}, "990\n"},
        // Data: inside the 10 GB allowance nothing, beyond it 10 øre a MB.
        {"Mobildata 10 GB", "2000-03-13", "19:00:00", "3600", {"--megabytes", "500"}, "0\n"},
        {"Mobildata 10 GB",
         "2000-03-13",
         "19:00:00",
         "3600",
         {"--megabytes", "500", "--used-megabytes", "9800"},
         "3000\n"},
        // Time (30 min at 10 øre, 30 at 5, a call charge of 25) beside 12,5 MB at 2,5 øre cut to 31.
        {"Data pr. MB og minut", "2000-03-13", "19:00:00", "3600", {"--megabytes", "12,5"}, "506\n"},
        {"Data pr. MB og minut", "2000-03-13", "19:00:00", "3600", {}, "475\n"},
        // A time scheme prices no data.
        {"TeleDanmark", "2000-03-13", "19:00:00", "3600", {"--megabytes", "1000"}, "1317\n"},
    };
    for (const Case& c : cases) {
        const CliResult r = Price(c.scheme, c.date, c.start, c.seconds, c.more);
        EXPECT_EQ(r.status, 0) << c.scheme << " " << r.err;
        // The comparison is exact, line break included, so extra output would fail it too.
        EXPECT_EQ(r.out, c.expected) << c.scheme << " " << c.date << " " << c.start;
    }
}

TEST_F(PriceCli, WithoutSchemesTheProgramsOwnFileIsUsed) {
    const std::vector<std::string> call = {"--scheme", "TeleDanmark", "--date",    "2000-03-13",
                                           "--start",  "19:00:00",    "--seconds", "3600"};
    // The two command lines differ only in --schemes, so a difference in the result can only come
    // from the file used.
    std::vector<std::string> named = {"price", "--schemes", kFil};
    named.insert(named.end(), call.begin(), call.end());
    std::vector<std::string> own = {"price"};
    own.insert(own.end(), call.begin(), call.end());
    const CliResult withFile = Cli(named);
    const CliResult withoutFile = Cli(own);
    EXPECT_EQ(withoutFile.status, 0) << withoutFile.err;
    EXPECT_EQ(withoutFile.out, withFile.out);
    // Equal outputs alone would also pass if both runs failed and printed nothing; the fixed
    // amount rules that out.
    EXPECT_EQ(withoutFile.out, "1317\n");
}

TEST_F(PriceCli, FailuresAndBadUsage) {
    const CliResult missing = Price("Findes ikke", "2000-03-13", "19:00:00", "60");
    // The arguments are well formed but name a scheme the file does not have: status 1, no price
    // on the output, and the name in the message.
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("Findes ikke"), std::string::npos);

    const CliResult noFile = Cli({"price", "--schemes", dir.File("none.km2"), "--scheme", "TeleDanmark",
                                  "--date", "2000-03-13", "--start", "19:00:00", "--seconds", "60"});
    EXPECT_EQ(noFile.status, 1);
    EXPECT_FALSE(noFile.err.empty());

    // From here the arguments themselves are refused with status 2. This date has the right form,
    // but February 2000 ends on the 29th.
    EXPECT_EQ(Price("TeleDanmark", "2000-02-30", "19:00:00", "60").status, 2);
    EXPECT_EQ(Price("TeleDanmark", "2000-03-13", "19:00:00", "60", {"--megabytes", "mange"}).status, 2);
    EXPECT_EQ(Price("TeleDanmark", "2000-03-13", "19:00:00", "60", {"--megabytes", "-1"}).status, 2);
    // Megabytes already used are refused when the call's own --megabytes is not given.
    EXPECT_EQ(Price("TeleDanmark", "2000-03-13", "19:00:00", "60", {"--used-megabytes", "1"}).status, 2);
    EXPECT_EQ(Price("TeleDanmark", "13-03-2000", "19:00:00", "60").status, 2);
    // The start must include seconds.
    EXPECT_EQ(Price("TeleDanmark", "2000-03-13", "19:00", "60").status, 2);
    EXPECT_EQ(Price("TeleDanmark", "2000-03-13", "19:00:00", "-5").status, 2);
    EXPECT_EQ(Price("TeleDanmark", "2000-03-13", "19:00:00", "60", {"--now", "25:00:00"}).status, 2);
    // Date, start and seconds are all left out.
    EXPECT_EQ(Cli({"price", "--schemes", kFil, "--scheme", "TeleDanmark"}).status, 2);
}

TEST_F(PriceCli, HolidaysOfAYear) {
    const CliResult r = Cli({"holidays", "2000"});
    EXPECT_EQ(r.status, 0);
    // Seven of the ten days follow Easter Sunday, here 23 April: 3 and 2 days before it, the day
    // itself, then 1, 26, 39 and 50 days after. Only 1 January and 25 and 26 December are fixed.
    EXPECT_EQ(
        r.out,
        "2000-01-01\n2000-04-20\n2000-04-21\n2000-04-23\n2000-04-24\n2000-05-19\n2000-06-01\n2000-06-12\n"
        "2000-12-25\n2000-12-26\n");
    const CliResult y2025 = Cli({"holidays", "2025"});
    // A second year with Easter on another date, 20 April, shows that the days are worked out for
    // the year asked for.
    EXPECT_NE(y2025.out.find("2025-04-20\n2025-04-21\n"), std::string::npos);
    EXPECT_EQ(Cli({"holidays"}).status, 2);
    // A year that is not a number is refused like a missing one.
    EXPECT_EQ(Cli({"holidays", "year"}).status, 2);
}
