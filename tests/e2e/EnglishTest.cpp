// The programs in English from start to end: the resident program chosen English by its settings on a
// Danish desktop meters a call, and the command line in an English locale reads the call overview.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TestConfig.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using km::test::FileContents;
using km::test::WaitUntil;

// The paths are built from dir, so dir must stay declared before them. The command-line tools and
// the resident program work on the same home, which is how settings made by one reach the other.
struct English : ::testing::Test {
    km::test::TempDir dir;
    std::string home = dir.File("home");
    std::string calls = dir.File("calls") + "/";
    std::string dump = dir.File("status.txt");
    std::string log = dir.File("kaldometer.log");
    pid_t pid = -1;

    // Tariffs and settings are stored before a test starts the resident program. If an assertion
    // fails here, GoogleTest skips the test body but still calls TearDown, with pid still -1.
    void SetUp() override {
        std::filesystem::create_directories(calls);
        ASSERT_EQ(
            Run({}, "kaldometer-cli", {"reg", "import", std::string(KALDOMETER_DATA_DIR) + "/takster.km2"})
                .status,
            0);
        ASSERT_EQ(Run({}, "kaldometer-cli", {"reg", "set", "Start", "Opkaldsmappe", calls}).status, 0);
        ASSERT_EQ(Run({}, "kaldometer-cli", {"reg", "set", "Start", "Forbindelse", "Net"}).status, 0);
        // ISDN: no seconds taken off for the line to be answered, so that a short call is recorded.
        ASSERT_EQ(Run({}, "kaldometer-cli", {"reg", "set", "Start", "ISDN", "1"}).status, 0);
        ASSERT_EQ(Run({}, "kaldometer-modem", {"add-entry", "Net", "--isdn"}).status, 0);
    }
    // The value -1 means that nothing was started. It must not reach a kill call, where POSIX
    // takes -1 as every process the caller may signal.
    void TearDown() override {
        if (pid > 0) {
            km::test::KillAndReap(pid, SIGTERM);
        }
    }

    km::test::RunResult Run(const std::vector<std::string>& locale, const std::string& program,
                            const std::vector<std::string>& args) {
        // LANGUAGE, LC_ALL and LC_MESSAGES outrank LANG when a message language is chosen. They
        // are emptied first, so that a LANG given in locale decides.
        std::vector<std::string> env = {"KALDOMETER_HOME=" + home, "KALDOMETER_NET=sim",
                                        "LANGUAGE=", "LC_ALL=", "LC_MESSAGES="};
        env.insert(env.end(), locale.begin(), locale.end());
        return km::test::RunCapturing(env, program, args, dir);
    }
};

TEST_F(English, TheSettingsChooseEnglishOnADanishDesktopAndACallIsMeteredAndListed) {
    // The setting says English while the environment below says Danish, so English text in the
    // dump shows that the setting won.
    ASSERT_EQ(Run({}, "kaldometer-cli", {"reg", "set", "Start", "Sprog", "2"}).status, 0);
    std::vector<std::string> env = km::test::ResidentEnv(home, dump);
    // Either of these variables would outrank the LANG added below and so take away the Danish
    // desktop this test needs.
    std::erase_if(
        env, [](const std::string& e) { return e.starts_with("LANGUAGE=") || e.starts_with("LC_ALL="); });
    const std::string boxes = dir.File("dialogs.txt");
    env.insert(env.end(),
               {"LANG=da_DK.UTF-8", "KALDOMETER_DIALOG_ANSWER=ok", "KALDOMETER_DIALOG_LOG=" + boxes});
    ASSERT_EQ(km::test::Spawn({"kaldometer", {}, env, "", log}, pid), 0);
    // The connection's name in the dump shows that the program is up; dialling before that could
    // let the call begin unseen.
    ASSERT_TRUE(WaitUntil([&] { return FileContents(dump).find("Net") != std::string::npos; }, 15s))
        << FileContents(dump);

    ASSERT_EQ(Run({}, "kaldometer-modem", {"dial", "Net"}).status, 0);
    ASSERT_TRUE(
        WaitUntil([&] { return FileContents(dump).find("Connected to Net") != std::string::npos; }, 10s))
        << FileContents(dump);
    // Gives the call a length of about two seconds, so that there is something to meter before the
    // hang-up.
    std::this_thread::sleep_for(2s);
    ASSERT_EQ(Run({}, "kaldometer-modem", {"hangup", "Net"}).status, 0);
    ASSERT_TRUE(
        WaitUntil([&] { return FileContents(dump).find("Net disconnected") != std::string::npos; }, 10s))
        << FileContents(dump);
    // Read once, so that the text searched is the same text that a failure prints.
    const std::string strip = FileContents(dump);
    EXPECT_EQ(strip.find("Tilsluttet til Net"), std::string::npos) << strip;
    // The first start's welcome box.
    EXPECT_NE(FileContents(boxes).find("Welcome\n"), std::string::npos) << FileContents(boxes);
    EXPECT_EQ(FileContents(boxes).find("Velkommen"), std::string::npos) << FileContents(boxes);
    // The windows' English was found beside the program.
    EXPECT_EQ(FileContents(log).find("kaldometer_en.qm"), std::string::npos) << FileContents(log);

    // The call in the overview, in an English locale: its texts English, its lines' form as in Danish.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const km::test::RunResult r =
                Run({"LANG=en_GB.UTF-8"}, "kaldometer-cli", {"overview", "--today"});
            return r.status == 0 && r.out.find("\tNet\t") != std::string::npos;
        },
        10s));
    // Polled first because the call may reach the data file a little after the dump says it is
    // disconnected. The tabs around Net make the match a whole column. This second run fetches the
    // output for the checks below.
    const km::test::RunResult overview = Run({"LANG=en_GB.UTF-8"}, "kaldometer-cli", {"overview", "--today"});
    // The words at the start of the lines, status and statistik, stay Danish even in English
    // output, so a script can look for them in either language.
    EXPECT_NE(overview.out.find("\nstatus\tAll calls\tDays: 1\tCalls: 1\t"), std::string::npos)
        << overview.out;
    EXPECT_NE(overview.out.find("\nstatistik\t"), std::string::npos) << overview.out;

    // The error must come first, then the usage line, then the indented meaning, all of them in
    // English.
    const km::test::RunResult wrong =
        Run({"LANG=en_GB.UTF-8"}, "kaldometer-cli", {"overview", "--today", "--colour"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err.rfind("Unknown option: --colour\nUsage: kaldometer-cli overview ", 0), 0u)
        << wrong.err;
    EXPECT_NE(wrong.err.find("    the call overview's rows in the period"), std::string::npos) << wrong.err;
}

} // namespace
