/*
 * Checks the reg commands of kaldometer-cli by running the program once per command and looking at
 * its status and output. What one command stores reaches the next only through the files under the
 * fixture's KALDOMETER_HOME, so each set followed by a get also proves that the value was saved to
 * disk. The commands within a test therefore depend on their order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using km::test::FileContents;
using CliRun = km::test::RunResult;

// Runs kaldometer-cli reg ... with its own KALDOMETER_HOME.
struct RegCli : ::testing::Test {
    km::test::TempDir dir;

    CliRun Reg(std::vector<std::string> args) {
        // Inserted into the by-value copy; an empty list becomes a bare "reg", which the bad usage
        // test relies on.
        args.insert(args.begin(), "reg");
        return km::test::RunCapturing({"KALDOMETER_HOME=" + dir.File("home")}, "kaldometer-cli", args, dir);
    }
};

} // namespace

TEST_F(RegCli, SetGetListAndDeleteThroughTheHive) {
    EXPECT_EQ(Reg({"set", "Tilslut", "Højde", "320"}).status, 0);
    EXPECT_EQ(Reg({"set", "Start", "Lydfil", "Æblegrød €.wav"}).status, 0);
    EXPECT_EQ(Reg({"set-date", "Start", "StartDato", "2000-03-01"}).status, 0);
    EXPECT_EQ(Reg({"set-date", "Start", "SlutDato", "2000-03-31 23:59:58"}).status, 0);

    // Names match without regard to case, Ø and ø included.
    EXPECT_EQ(Reg({"get", "TILSLUT", "HØJDE"}).out, "320\n");
    EXPECT_EQ(Reg({"get", "start", "startdato"}).out, "2000-03-01 00:00:00\n");
    // Sections and values are listed in the order they were first set, with their original
    // spelling: sorted, Start would come before Tilslut and SlutDato before StartDato.
    EXPECT_EQ(Reg({"list"}).out, "Tilslut\nStart\n");
    EXPECT_EQ(Reg({"list", "Start"}).out,
              "Lydfil=Æblegrød €.wav\nStartDato=2000-03-01 00:00:00\nSlutDato=2000-03-31 23:59:58\n");

    const CliRun missing = Reg({"get", "Start", "Nothing"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");

    EXPECT_EQ(Reg({"delete", "Tilslut"}).status, 0);
    EXPECT_EQ(Reg({"list"}).out, "Start\n");
    EXPECT_EQ(Reg({"delete", "Tilslut"}).status, 1);
    EXPECT_EQ(Reg({"list", "Tilslut"}).status, 1);
}

TEST_F(RegCli, ExportAndImportRoundTrip) {
    Reg({"set", "Start", "LydTid", "15"});
    Reg({"set-date", "Start", "StartDato", "2000-03-01"});
    Reg({"set", "KM_Net", "Takst", "12,5"});
    const std::string ini = dir.File("kaldomtr.ini");
    ASSERT_EQ(Reg({"export", ini}).status, 0);
    // Date values are left out of the export: StartDato was set but has no line here.
    EXPECT_EQ(FileContents(ini), "[Start]\r\nLydTid=15\r\n\r\n[KM_Net]\r\nTakst=12,5\r\n\r\n");
    Reg({"set", "Start", "LydTid", "30"});
    Reg({"delete", "KM_Net"});
    ASSERT_EQ(Reg({"import", ini}).status, 0);
    EXPECT_EQ(Reg({"get", "Start", "LydTid"}).out, "15\n");
    EXPECT_EQ(Reg({"get", "KM_Net", "Takst"}).out, "12,5\n");
    // Import writes over the values it finds in the file and keeps the others, so the date that
    // was never exported survives.
    EXPECT_EQ(Reg({"get", "Start", "StartDato"}).out, "2000-03-01 00:00:00\n");
}

TEST_F(RegCli, BadUsageAndFailures) {
    const std::vector<std::vector<std::string>> usage = {
        {},
        {"get", "Start"},
        {"set", "A", "B"},
        {"frobnicate"},
        {"list", "a", "b"},
        {"set-date", "Start", "X", "2000-02-30"},
        {"set-date", "Start", "X", "01-03-2000"},
        {"delete", ""},
    };
    for (const auto& args : usage) {
        const CliRun r = Reg(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(r.err.empty());
    }
    // An unwritable export target fails with a message.
    const CliRun r = Reg({"export", dir.File("no/such/folder/k.ini")});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
}

TEST_F(RegCli, AnUnreadableHiveIsMovedAsideAndReported) {
    std::filesystem::create_directories(dir.File("home/config"));
    {
        // The inner block closes the stream, so all 3000 bytes are on disk before the program
        // starts.
        std::ofstream f(dir.File("home/config/kaldometer.hive"), std::ios::binary);
        f << std::string(3000, 'z');
    }
    const CliRun r = Reg({"set", "Start", "LydTid", "15"});
    // The command still succeeds, on a new hive; the old one is kept under a name of which only
    // the fixed beginning is checked.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("kaldometer.hive.ulæselig-"), std::string::npos) << r.err;
    EXPECT_EQ(Reg({"get", "Start", "LydTid"}).out, "15\n");
}
