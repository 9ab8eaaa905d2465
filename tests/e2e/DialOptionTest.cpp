// kaldometer --dial: the program dials its current connection at start, or the running one does.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TestConfig.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using km::test::FileContents;
using km::test::WaitExit;
using km::test::WaitUntil;

// Gives a test its own home folder with two connections, of which Hurtig is the stored current
// one. dir stands first because home and dump are built from it.
struct DialOption : ::testing::Test {
    km::test::TempDir dir;
    std::string home = dir.File("home");
    std::string dump = dir.File("status.txt");
    // Programs that TearDown must stop. A test adds the pid at once, before an assertion can end
    // it early.
    std::vector<pid_t> resident;

    void SetUp() override {
        ASSERT_EQ(Run("kaldometer-cli", {"reg", "import", std::string(KALDOMETER_DATA_DIR) + "/takster.km2"}),
                  0);
        ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "ISDN", "1"}), 0);
        ASSERT_EQ(Run("kaldometer-modem", {"add-entry", "Hurtig", "--isdn"}), 0);
        ASSERT_EQ(Run("kaldometer-modem", {"add-entry", "Langsom"}), 0);
        ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "Forbindelse", "Hurtig"}), 0);
    }
    // Hangs up before stopping the programs. The hang-up result is ignored, since a test may end
    // with no line up.
    void TearDown() override {
        Run("kaldometer-modem", {"hangup", "Hurtig"});
        for (const pid_t pid : resident) {
            // Spawn leaves -1 when the start fails, and kill with -1 would signal every process
            // the user may signal.
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                WaitExit(pid, 15s);
            }
        }
    }

    // Returns while the child still runs. Its error output goes to a file named after the program,
    // which is how the tests can print kaldometer.err when a wait fails.
    pid_t Spawn(const std::string& program, std::vector<std::string> args = {}) {
        std::vector<std::string> env = km::test::ResidentEnv(home, dump);
        env.push_back("KALDOMETER_DIALOG_ANSWER=ok");
        pid_t pid = -1;
        const int rc = km::test::Spawn({program, std::move(args), env, "", dir.File(program + ".err")}, pid);
        EXPECT_EQ(rc, 0) << std::strerror(rc);
        return pid;
    }
    int Run(const std::string& program, const std::vector<std::string>& args) {
        return WaitExit(Spawn(program, args), 20s);
    }
    std::vector<std::string> Dump() const { return km::test::SplitLines(FileContents(dump)); }
    // Position of the first dump line equal to the whole text, or -1. Whole lines matter: "Hurtig"
    // does not match "Tilsluttet til Hurtig".
    long At(const std::string& line) const {
        const auto lines = Dump();
        const auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : it - lines.begin();
    }
    bool Connected() {
        const std::string status = dir.File("modem-status.txt");
        // kaldometer-modem status lists the live lines of the shared network file.
        pid_t pid = -1;
        km::test::Spawn(
            {"kaldometer-modem", {"status"}, {"KALDOMETER_HOME=" + home, "KALDOMETER_NET=sim"}, status, ""},
            pid);
        // The status file is complete once the command has ended, so the wait must come before the
        // read.
        WaitExit(pid, 10s);
        return FileContents(status).find("Hurtig") != std::string::npos;
    }
};

TEST_F(DialOption, AFirstStartWithDialDialsTheCurrentConnection) {
    resident.push_back(Spawn("kaldometer", {"--dial"}));
    ASSERT_TRUE(WaitUntil([&] { return At("Tilsluttet til Hurtig") >= 0; }, 20s))
        << FileContents(dump) << FileContents(dir.File("kaldometer.err"));
    // A missing line gives -1, which would also pass the order check below, so its presence is
    // checked first.
    EXPECT_GE(At("Forbind ved opstart"), 0);
    EXPECT_LT(At("Forbind ved opstart"), At("Ringer op til Hurtig..."));
    EXPECT_TRUE(Connected());
}

TEST_F(DialOption, ASecondStartWithDialHandsTheRequestToTheRunningProgram) {
    resident.push_back(Spawn("kaldometer"));
    // The connection's name shows that the program is up. Without this wait the missing dial line
    // below would prove nothing.
    ASSERT_TRUE(WaitUntil([&] { return At("Hurtig") >= 0; }, 20s)) << FileContents(dump);
    EXPECT_EQ(At("Forbind ved opstart"), -1) << "a plain start does not dial";
    // The second process must end by itself within Run's 20 s; the first one makes the call.
    EXPECT_EQ(Run("kaldometer", {"--dial"}), 0);
    ASSERT_TRUE(WaitUntil([&] { return At("Tilsluttet til Hurtig") >= 0; }, 20s)) << FileContents(dump);
    EXPECT_LT(At("Forbind ved opstart"), At("Tilsluttet til Hurtig"));
    EXPECT_TRUE(Connected());
}

TEST_F(DialOption, ADialThatFailsLaterShowsTheErrorAndEndsTheCall) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"busy", "676 Linjen er optaget."},
        {"noanswer", "678 Der er intet svar."},
    };
    for (const auto& [fault, text] : cases) {
        SCOPED_TRACE(fault);
        const std::string entry = "Fejl " + fault;
        ASSERT_EQ(Run("kaldometer-modem", {"add-entry", entry, "--isdn", "--fail", fault}), 0);
        ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "Forbindelse", entry}), 0);
        const pid_t pid = Spawn("kaldometer", {"--dial"});
        // A lambda cannot capture a structured binding by reference in C++17, so text is captured
        // through an initializer.
        EXPECT_TRUE(WaitUntil([&, &text = text] { return At(text) >= 0; }, 30s))
            << FileContents(dump) << FileContents(dir.File("kaldometer.err"));
        // The call ended: the idle status with the connection's name follows the error.
        EXPECT_TRUE(WaitUntil(
            [&, &text = text, &entry = entry] {
                const auto lines = Dump();
                // The search for the ended call begins at the error, so the same status line from
                // before it does not count.
                const auto it = std::find(lines.begin(), lines.end(), text);
                return it != lines.end() && std::find(it, lines.end(), entry + " afbrudt") != lines.end();
            },
            10s))
            << FileContents(dump);
        // Stopped here and not through resident, so that one case's program is gone before the
        // next starts. The checks since the start are EXPECTs, which do not leave the loop early.
        km::test::KillAndReap(pid, SIGTERM);
        // The old dump would otherwise answer the next case's waits.
        std::remove(dump.c_str());
    }
}

} // namespace
