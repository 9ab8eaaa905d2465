// The resident program as a user meets it: one instance per user, the states of a call that another
// dialer makes on the simulated network, and a run-log record closed when the system ends the program.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TestConfig.h"
#include "app/ConnTrace.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using km::test::FileContents;
using km::test::SplitLines;
using km::test::WaitExit;
using km::test::WaitUntil;

// The run log's records: {Aabnet, Afsluttet} as their 8 raw bytes each.
struct LogRecord {
    std::string aabnet;
    std::string afsluttet;
    bool Open() const { return aabnet == afsluttet; }
};
std::vector<LogRecord> RunLog(const std::string& path) {
    const std::string bytes = FileContents(path);
    std::vector<LogRecord> out;
    for (std::size_t i = 0; i + 20 <= bytes.size(); i += 20) {
        out.push_back({bytes.substr(i, 8), bytes.substr(i + 8, 8)});
    }
    return out;
}

struct ResidentProgram : ::testing::Test {
    km::test::TempDir dir;
    std::string home = dir.File("home");
    std::string dump = dir.File("status.txt");
    std::string runLog = home + "/data/kmss";

    void SetUp() override {
        ASSERT_EQ(Run("kaldometer-cli", {"reg", "import", std::string(KALDOMETER_DATA_DIR) + "/takster.km2"}),
                  0);
        ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "Forbindelse", "Hurtig"}), 0);
        ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "ISDN", "1"}), 0);
        ASSERT_EQ(Run("kaldometer-modem", {"add-entry", "Hurtig", "--isdn"}), 0);
    }

    pid_t Spawn(const std::string& program, std::vector<std::string> args = {}) {
        pid_t pid = -1;
        const int rc = km::test::Spawn(
            {program, std::move(args), km::test::ResidentEnv(home, dump), "", dir.File(program + ".err")},
            pid);
        EXPECT_EQ(rc, 0) << std::strerror(rc);
        return pid;
    }

    int Run(const std::string& program, const std::vector<std::string>& args) {
        return WaitExit(Spawn(program, args), 20s);
    }

    // The resident program, ready once its run-log record is open.
    pid_t StartResident(std::size_t records) {
        const pid_t pid = Spawn("kaldometer");
        EXPECT_TRUE(WaitUntil([&] { return RunLog(runLog).size() == records; }, 15s))
            << FileContents(dir.File("kaldometer.err"));
        return pid;
    }

    bool DumpHas(const std::string& line) const {
        const auto lines = SplitLines(FileContents(dump));
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(ResidentProgram, ShowsTheStatesOfACallAndClosesItsRunLogOnSigterm) {
    const pid_t pid = StartResident(1);
    ASSERT_TRUE(RunLog(runLog).back().Open());

    ASSERT_EQ(Run("kaldometer-modem", {"dial", "Hurtig"}), 0);
    const std::string connected = km::TilstandTekst(km::RASCS_Connected);
    ASSERT_TRUE(WaitUntil([&] { return DumpHas(connected); }, 15s)) << FileContents(dump);
    ASSERT_EQ(Run("kaldometer-modem", {"hangup", "Hurtig"}), 0);
    const std::string disconnected = km::TilstandTekst(km::RASCS_Disconnected);
    ASSERT_TRUE(WaitUntil([&] { return DumpHas(disconnected); }, 15s)) << FileContents(dump);

    // The call is announced first, then its states follow in order.
    const auto lines = SplitLines(FileContents(dump));
    const auto at = [&](const std::string& s) {
        return std::find(lines.begin(), lines.end(), s) - lines.begin();
    };
    EXPECT_LT(at("Ringer op til Hurtig..."), at(km::TilstandTekst(km::RASCS_ConnectDevice)));
    EXPECT_LT(at(km::TilstandTekst(km::RASCS_ConnectDevice)), at(connected));
    EXPECT_LT(at(connected), at(disconnected));

    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 15s), 0);
    const auto log = RunLog(runLog);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FALSE(log[0].Open()); // a correct shutdown
}

TEST_F(ResidentProgram, ASecondStartHandsOverAndExitsZero) {
    const pid_t pid = StartResident(1);
    EXPECT_EQ(Run("kaldometer", {}), 0);
    EXPECT_EQ(RunLog(runLog).size(), 1u); // the second opened no run of its own
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the first instance is still running";
    ::kill(pid, SIGINT);
    EXPECT_EQ(WaitExit(pid, 15s), 0);
    EXPECT_FALSE(RunLog(runLog).back().Open());
}

// One meter per settings home, whatever the environment: a second start with another temporary folder (and
// no runtime folder) still finds the first, hands over and ends; every call is then recorded once.
TEST_F(ResidentProgram, ASecondStartWithAnotherTemporaryFolderStillHandsOver) {
    const std::string tmpA = dir.File("tmpA");
    const std::string tmpB = dir.File("tmpB");
    std::filesystem::create_directories(tmpA);
    std::filesystem::create_directories(tmpB);
    const auto start = [&](const std::string& tmp) {
        std::vector<std::string> env = km::test::ResidentEnv(home, dump);
        env.push_back("TMPDIR=" + tmp);
        pid_t pid = -1;
        EXPECT_EQ(
            km::test::Spawn(
                {"kaldometer", {}, env, "", dir.File("kaldometer-" + tmp.substr(tmp.size() - 1) + ".err")},
                pid),
            0);
        return pid;
    };
    const pid_t first = start(tmpA);
    ASSERT_TRUE(WaitUntil([&] { return RunLog(runLog).size() == 1; }, 15s));
    const pid_t second = start(tmpB);
    EXPECT_EQ(WaitExit(second, 15s), 0) << "the second start must end, not meter too";
    EXPECT_EQ(RunLog(runLog).size(), 1u);
    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitExit(first, 15s), 0);
}

// A damaged hive is moved aside and the run starts on empty settings: the settings backup of the user's
// settings is offered back and never written over from the empty ones.
TEST_F(ResidentProgram, ADamagedHiveNeverCostsTheSettingsBackup) {
    const std::string ini = home + "/data/kaldomtr.ini";
    const std::string bak = home + "/data/kaldomtr.bak";
    const std::string hiveFile = home + "/config/kaldometer.hive";
    const auto run = [&](const std::string& answer) {
        std::vector<std::string> env = km::test::ResidentEnv(home, dump);
        env.push_back("KALDOMETER_DIALOG_ANSWER=" + answer);
        env.push_back("KALDOMETER_DIALOG_LOG=" + dir.File("dialogs.txt"));
        pid_t pid = -1;
        EXPECT_EQ(km::test::Spawn({"kaldometer", {}, env, "", dir.File("kaldometer.err")}, pid), 0);
        const std::size_t records = RunLog(runLog).size();
        EXPECT_TRUE(WaitUntil([&] { return RunLog(runLog).size() == records + 1; }, 15s))
            << FileContents(dir.File("kaldometer.err"));
        ::kill(pid, SIGTERM);
        EXPECT_EQ(WaitExit(pid, 15s), 0);
    };
    const auto damage = [&] {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(hiveFile + suffix);
        }
        km::test::WriteFileContents(hiveFile, std::string(4096, 'x'));
    };
    const auto userSettings = [&](const std::string& file) {
        return FileContents(file).find("Forbindelse=Hurtig") != std::string::npos;
    };
    run("yes");
    ASSERT_TRUE(userSettings(ini)) << FileContents(ini);

    for (int i = 0; i < 2; ++i) {
        damage();
        run("no");
        EXPECT_TRUE(userSettings(ini)) << "run " << i << ":\n" << FileContents(ini);
        EXPECT_FALSE(std::filesystem::exists(bak) && !userSettings(bak)) << FileContents(bak);
    }
    EXPECT_NE(FileContents(dir.File("dialogs.txt")).find("Gendan fra sikkerhedskopien?"), std::string::npos)
        << FileContents(dir.File("dialogs.txt"));

    damage();
    run("yes");
    EXPECT_EQ(km::test::RunCapturing({"KALDOMETER_HOME=" + home}, "kaldometer-cli",
                                     {"reg", "get", "Start", "Forbindelse"}, dir)
                  .out,
              "Hurtig\n");
}

// A backup restored at start that sets a program for every connection: it is shown and asked about, and
// on "No" it never runs.
TEST_F(ResidentProgram, ARestoredBackupStartsNoProgramTheUserDidNotApprove) {
    const std::string marker = dir.File("ran");
    const std::string ini = dir.File("kaldomtr.ini");
    km::test::WriteFileContents(ini, "[KM_Hurtig]\r\nSti1=/usr/bin/touch\r\nParameter1=" + marker +
                                         "\r\nchk1=1\r\n\r\n[Start]\r\nLydTid=30\r\n");
    ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "GendanReg", "1"}), 0);
    ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "BURegFil", ini}), 0);
    const auto start = [&] {
        std::vector<std::string> env = km::test::ResidentEnv(home, dump);
        env.push_back("KALDOMETER_DIALOG_ANSWER=no");
        env.push_back("KALDOMETER_DIALOG_LOG=" + dir.File("dialogs.txt"));
        pid_t pid = -1;
        EXPECT_EQ(km::test::Spawn({"kaldometer", {}, env, "", dir.File("kaldometer.err")}, pid), 0);
        const std::size_t records = RunLog(runLog).size();
        EXPECT_TRUE(WaitUntil([&] { return RunLog(runLog).size() == records + 1; }, 15s));
        return pid;
    };
    // The start that restores the backup asks; the next one meters a call with what the settings hold.
    pid_t pid = start();
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 15s), 0);
    ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "GendanReg", "0"}), 0);
    pid = start();
    ASSERT_EQ(Run("kaldometer-modem", {"dial", "Hurtig"}), 0);
    ASSERT_TRUE(WaitUntil([&] { return DumpHas(km::TilstandTekst(km::RASCS_Connected)); }, 15s));
    std::this_thread::sleep_for(3s); // past the connected step, where waiting programs start
    ASSERT_EQ(Run("kaldometer-modem", {"hangup", "Hurtig"}), 0);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 15s), 0);
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the program ran";
    const std::string asked = FileContents(dir.File("dialogs.txt"));
    EXPECT_NE(asked.find("KM_Hurtig: /usr/bin/touch " + marker), std::string::npos) << asked;
    EXPECT_EQ(km::test::RunCapturing({"KALDOMETER_HOME=" + home}, "kaldometer-cli",
                                     {"reg", "get", "Start", "LydTid"}, dir)
                  .out,
              "30\n")
        << "the rest of the backup is restored";
}

// A config folder that cannot be written: the settings are read as they are (the configured data folder
// gets the call, not the default one), the user is told why, and the program still runs and meters.
TEST_F(ResidentProgram, AReadOnlyConfigFolderStillReadsTheSettingsAndRecordsWhereTheyPoint) {
    const std::string data = dir.File("egne-data") + "/";
    std::filesystem::create_directories(data);
    ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "Opkaldsmappe", data}), 0);
    const std::string config = home + "/config";
    // Root writes anywhere the mode bits forbid; the immutable attribute stops it too.
    const bool root = ::geteuid() == 0;
    const std::string laas = root ? "chattr +i " : "chmod 0500 ";
    const std::string op = root ? "chattr -i " : "chmod 0700 ";
    ASSERT_EQ(std::system((laas + km::test::ShellQuoted(config)).c_str()), 0);
    struct Op {
        std::string cmd;
        ~Op() { [[maybe_unused]] const int rc = std::system(cmd.c_str()); }
    } oplaas{op + km::test::ShellQuoted(config)};

    const km::test::RunResult get = km::test::RunCapturing({"KALDOMETER_HOME=" + home}, "kaldometer-cli",
                                                           {"reg", "get", "Start", "Opkaldsmappe"}, dir);
    EXPECT_EQ(get.out, data + "\n") << get.err;
    EXPECT_NE(get.err.find("skrivebeskyttet"), std::string::npos) << get.err;

    std::vector<std::string> env = km::test::ResidentEnv(home, dump);
    env.push_back("KALDOMETER_DIALOG_ANSWER=ok");
    env.push_back("KALDOMETER_DIALOG_LOG=" + dir.File("dialogs.txt"));
    pid_t pid = -1;
    ASSERT_EQ(km::test::Spawn({"kaldometer", {}, env, "", dir.File("kaldometer.err")}, pid), 0);
    ASSERT_TRUE(WaitUntil([&] { return RunLog(data + "kmss").size() == 1; }, 15s))
        << FileContents(dir.File("kaldometer.err"));
    ASSERT_EQ(Run("kaldometer-modem", {"dial", "Hurtig"}), 0);
    ASSERT_TRUE(WaitUntil([&] { return DumpHas(km::TilstandTekst(km::RASCS_Connected)); }, 15s));
    std::this_thread::sleep_for(1500ms);
    ASSERT_EQ(Run("kaldometer-modem", {"hangup", "Hurtig"}), 0);
    ASSERT_TRUE(WaitUntil([&] { return DumpHas(km::TilstandTekst(km::RASCS_Disconnected)); }, 15s));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 15s), 0);
    bool iEgne = false;
    for (const auto& e : std::filesystem::directory_iterator(data)) {
        iEgne = iEgne || e.path().extension() == ".dat";
    }
    EXPECT_TRUE(iEgne) << "the call is in the configured data folder";
    EXPECT_FALSE(std::filesystem::exists(runLog)) << "nothing in the default data folder";
    const std::string sagt = FileContents(dir.File("dialogs.txt"));
    EXPECT_NE(sagt.find("skrivebeskyttet"), std::string::npos) << sagt;
    // The call's backup, which the settings could not take, went to the data folder and is gone once
    // the call is recorded.
    EXPECT_NE(sagt.find("Sikkerhedskopien af opkaldet gemmes i filen " + data + "kmsidste.dat"),
              std::string::npos)
        << sagt;
    EXPECT_FALSE(std::filesystem::exists(data + "kmsidste.dat"));
}

// A sparse month file of 100 GiB for this month: the start refuses it with a message and runs.
TEST_F(ResidentProgram, AMonthFileBeyondAnyPlausibleSizeDoesNotStopTheStart) {
    const std::time_t nu = std::time(nullptr);
    std::tm lokal{};
    ::localtime_r(&nu, &lokal);
    char navn[32];
    std::snprintf(navn, sizeof navn, "km%02d%04d.dat", lokal.tm_mon + 1, lokal.tm_year + 1900);
    const std::string stor = home + "/data/" + navn;
    std::filesystem::create_directories(home + "/data");
    km::test::WriteFileContents(stor, "");
    ASSERT_EQ(::truncate(stor.c_str(), static_cast<off_t>(100ull << 30)), 0);
    std::vector<std::string> env = km::test::ResidentEnv(home, dump);
    env.push_back("KALDOMETER_DIALOG_ANSWER=ok");
    env.push_back("KALDOMETER_DIALOG_LOG=" + dir.File("dialogs.txt"));
    pid_t pid = -1;
    ASSERT_EQ(km::test::Spawn({"kaldometer", {}, env, "", dir.File("kaldometer.err")}, pid), 0);
    ASSERT_TRUE(WaitUntil([&] { return RunLog(runLog).size() == 1; }, 15s))
        << FileContents(dir.File("kaldometer.err"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            return FileContents(dir.File("dialogs.txt")).find("er for stor til at være en opkaldsfil") !=
                   std::string::npos;
        },
        5s))
        << FileContents(dir.File("dialogs.txt"));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 15s), 0) << FileContents(dir.File("kaldometer.err"));
}

TEST_F(ResidentProgram, ClosedByTheSystemDuringTheFirstStartQuestionLeavesNoRunOpen) {
    // A standard schemes file newer than the one loaded: the start asks before the run log is opened.
    ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "TakstfilDato", "2000-01-01"}), 0);
    const pid_t pid = Spawn("kaldometer");
    std::this_thread::sleep_for(1500ms); // the question is open by now
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 15s), 0) << FileContents(dir.File("kaldometer.err"));
    for (const LogRecord& r : RunLog(runLog)) {
        EXPECT_FALSE(r.Open()); // the next start must not report an incorrect shutdown
    }
}

TEST_F(ResidentProgram, AKilledRunLeavesItsRecordOpenAndDoesNotBlockTheNextStart) {
    const pid_t first = StartResident(1);
    km::test::KillAndReap(first, SIGKILL); // its socket stays behind

    const pid_t second = StartResident(2);
    ::kill(second, SIGTERM);
    EXPECT_EQ(WaitExit(second, 15s), 0);
    const auto log = RunLog(runLog);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].Open()); // read as an incorrect shutdown from now on
    EXPECT_FALSE(log[1].Open());
}

TEST_F(ResidentProgram, MarksTheFirstFrameOfItsStatusWindowAndClosesAsOnASignal) {
    // The switch of bench/startup.sh: monotonic time, VmRSS and VmHWM, then the usual closing steps.
    const std::string mark = dir.File("mark");
    std::vector<std::string> env = km::test::ResidentEnv(home, dump);
    env.push_back("KALDOMETER_EXIT_WHEN_SHOWN=" + mark);
    pid_t pid = -1;
    ASSERT_EQ(km::test::Spawn({"kaldometer", {}, env, "", dir.File("kaldometer.err")}, pid), 0);
    EXPECT_EQ(WaitExit(pid, 20s), 0) << FileContents(dir.File("kaldometer.err"));

    const auto lines = SplitLines(FileContents(mark));
    ASSERT_EQ(lines.size(), 1u);
    long long ns = 0, rss = 0, hwm = 0;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "%lld %lld %lld", &ns, &rss, &hwm), 3) << lines[0];
    EXPECT_GT(ns, 0);
    EXPECT_GT(rss, 1000); // kB: a Qt program takes megabytes
    EXPECT_GE(hwm, rss);
    const auto log = RunLog(runLog);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FALSE(log[0].Open());
}

} // namespace
