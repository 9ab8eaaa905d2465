/*
 * Runs kaldometer-cli as a separate process and judges its handling of options by exit status,
 * standard output and standard error. The fixture gives each test its own temporary directory and
 * passes a path inside it as KALDOMETER_HOME. One test takes command lines for add, price and sum,
 * spoils them in one way per table row, and expects status 2 with the usage of the command
 * concerned. The other puts a flag in two positions and expects the same successful sum from both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestConfig.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using CliResult = km::test::RunResult;

const std::string kFil = std::string(KALDOMETER_DATA_DIR) + "/takster.km2";

struct CliOptions : ::testing::Test {
    km::test::TempDir dir;

    CliResult Cli(const std::vector<std::string>& args) {
        return km::test::RunCapturing({"KALDOMETER_HOME=" + dir.File("home")}, "kaldometer-cli", args, dir);
    }
};

} // namespace

// Every command reads its options through one parser: an option given twice, one it does not know and one
// left without its value are bad usage, and the usage of that command is printed.
TEST_F(CliOptions, RepeatedUnknownAndValuelessOptionsAreBadUsage) {
    const std::string d = dir.File("");
    const std::string f = dir.File("km032000.dat");
    // In add, price and sum each option already has its value, so the fault in a row lies in what
    // plus appends to them.
    const std::vector<std::string> add = {"add",          f,     "--date",    "2000-03-13", "--time", "19:00",
                                          "--connection", "ISP", "--seconds", "60",         "--ore",  "100"};
    const std::vector<std::string> price = {"price",       "--schemes", kFil,         "--scheme",
                                            "TeleDanmark", "--date",    "2000-03-13", "--start",
                                            "19:00:00",    "--seconds", "60"};
    const std::vector<std::string> sum = {"sum", "--folder", d, "--from", "2000-03-01", "--to", "2000-03-31"};
    // Takes the base list by value, so the shared list stays as it was for the next row: sum has 7
    // arguments, and with "--json" twice the copy has 9.
    const auto plus = [](std::vector<std::string> a, const std::vector<std::string>& more) {
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    struct Case {
        std::vector<std::string> args;
        std::string usage; // what the printed usage starts with
    };
    // The price and compare rows expect the text to begin with the command itself, without the
    // "Brug: " of the other rows.
    const std::vector<Case> cases = {
        {plus(add, {"--ore", "200"}), "Brug: kaldometer-cli add"},
        {plus(add, {"--colour", "blue"}), "Brug: kaldometer-cli add"},
        {plus(add, {"--note"}), "Brug: kaldometer-cli add"},
        {{"add", "--date", "2000-03-13"}, "Brug: kaldometer-cli add"},
        {plus(sum, {"--json", "--json"}), "Brug: kaldometer-cli sum"},
        {plus(sum, {"--to", "2000-04-30"}), "Brug: kaldometer-cli sum"},
        {{"months", "--folder", d, "--folder", d}, "Brug: kaldometer-cli months"},
        {{"months", "--json", "--today-is"}, "Brug: kaldometer-cli months"},
        {{"import-log", "--from", d, "--to", d, "--to", d}, "Brug: kaldometer-cli import-log"},
        {{"import-log", "--from", "", "--to", d}, "Brug: kaldometer-cli import-log"},
        {{"repair", "--folder", d, "--all"}, "Brug: kaldometer-cli repair"},
        {plus(price, {"--scheme", "Tele2"}), "kaldometer-cli price"},
        {plus(price, {"--isdn", "--isdn"}), "kaldometer-cli price"},
        {plus(price, {"--now"}), "kaldometer-cli price"},
        {{"compare", "--date", "2000-03-13", "--date", "2000-03-14", "--start", "19:00", "--duration",
          "00:01:00"},
         "kaldometer-cli compare"},
        {{"compare", "--date", "2000-03-13", "--start", "19:00", "--duration", "00:01:00", "--scheme"},
         "kaldometer-cli compare"},
    };
    for (const Case& c : cases) {
        const CliResult r = Cli(c.args);
        // Several rows share a command, so the joined arguments are what tells a failing row from
        // its neighbours.
        std::string line;
        for (const std::string& a : c.args) {
            line += " " + a;
        }
        EXPECT_EQ(r.status, 2) << line << "\n" << r.err;
        // With position 0, rfind can match only at the very start, so nothing may be printed
        // before the usage.
        EXPECT_EQ(r.err.rfind(c.usage, 0), 0u) << line << "\n" << r.err;
    }
    // Three of the add rows name this file; one that wrote before it had checked its options would
    // leave it behind.
    EXPECT_FALSE(std::filesystem::exists(f)) << "no call was added";
}

// A flag may come first, between or after the options with values.
TEST_F(CliOptions, AFlagStandsAnywhereAmongTheOptions) {
    const std::string d = dir.File("");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"sum", "--json", "--folder", d, "--from", "2000-03-01", "--to",
                                   "2000-03-31"},
          std::vector<std::string>{"sum", "--folder", d, "--from", "2000-03-01", "--json", "--to",
                                   "2000-03-31"}}) {
        const CliResult r = Cli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        // No data file lies in the folder, so the totals are zero. Had --json taken the next
        // argument as its value, --folder or --to would have been lost and the command would fail.
        EXPECT_EQ(r.out, "{\"sekunder\":0,\"oere\":0,\"bytes\":0,\"opkald_med_data\":0}\n");
    }
}
