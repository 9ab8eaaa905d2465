// The resident program as a user meets it: one instance per user, the states of a call that another
// dialer makes on the simulated network, and a run-log record closed when the system ends the program.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestConfig.h"
#include "app/ConnTrace.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

std::string Slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

bool WaitFor(const std::function<bool()>& ok, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ok()) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return ok();
}

// The run log's records: {Aabnet, Afsluttet} as their 8 raw bytes each.
struct LogRecord {
    std::string aabnet;
    std::string afsluttet;
    bool Open() const { return aabnet == afsluttet; }
};
std::vector<LogRecord> RunLog(const std::string& path) {
    const std::string bytes = Slurp(path);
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

    std::vector<std::string> Env() const {
        std::vector<std::string> env = {"KALDOMETER_HOME=" + home, "KALDOMETER_NET=sim",
                                        "QT_QPA_PLATFORM=offscreen", "LC_ALL=C.UTF-8",
                                        "KALDOMETER_STATUS_DUMP=" + dump};
        if (const char* p = std::getenv("PATH")) {
            env.push_back(std::string("PATH=") + p);
        }
        return env;
    }

    pid_t Spawn(const std::string& program, std::vector<std::string> args = {}) {
        std::vector<std::string> env = Env();
        std::vector<char*> envp;
        for (auto& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        std::string path = std::string(KALDOMETER_BINARY_DIR) + "/" + program;
        std::vector<char*> argv{path.data()};
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string err = dir.File(program + ".err");
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0) << std::strerror(rc);
        return pid;
    }

    // Exit status, or -1 when it did not end within the limit (it is then killed).
    static int Wait(pid_t pid, std::chrono::milliseconds limit) {
        int status = 0;
        const bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    int Run(const std::string& program, const std::vector<std::string>& args) {
        return Wait(Spawn(program, args), 20s);
    }

    // The resident program, ready once its run-log record is open.
    pid_t StartResident(std::size_t records) {
        const pid_t pid = Spawn("kaldometer");
        EXPECT_TRUE(WaitFor([&] { return RunLog(runLog).size() == records; }, 15s))
            << Slurp(dir.File("kaldometer.err"));
        return pid;
    }

    bool DumpHas(const std::string& line) const {
        const auto lines = Lines(Slurp(dump));
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(ResidentProgram, ShowsTheStatesOfACallAndClosesItsRunLogOnSigterm) {
    const pid_t pid = StartResident(1);
    ASSERT_TRUE(RunLog(runLog).back().Open());

    ASSERT_EQ(Run("kaldometer-modem", {"dial", "Hurtig"}), 0);
    const std::string connected = km::TilstandTekst(km::RASCS_Connected);
    ASSERT_TRUE(WaitFor([&] { return DumpHas(connected); }, 15s)) << Slurp(dump);
    ASSERT_EQ(Run("kaldometer-modem", {"hangup", "Hurtig"}), 0);
    const std::string disconnected = km::TilstandTekst(km::RASCS_Disconnected);
    ASSERT_TRUE(WaitFor([&] { return DumpHas(disconnected); }, 15s)) << Slurp(dump);

    // The call is announced first, then its states follow in order.
    const auto lines = Lines(Slurp(dump));
    const auto at = [&](const std::string& s) {
        return std::find(lines.begin(), lines.end(), s) - lines.begin();
    };
    EXPECT_LT(at("Ringer op til Hurtig..."), at(km::TilstandTekst(km::RASCS_ConnectDevice)));
    EXPECT_LT(at(km::TilstandTekst(km::RASCS_ConnectDevice)), at(connected));
    EXPECT_LT(at(connected), at(disconnected));

    ::kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid, 15s), 0);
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
    EXPECT_EQ(Wait(pid, 15s), 0);
    EXPECT_FALSE(RunLog(runLog).back().Open());
}

TEST_F(ResidentProgram, ClosedByTheSystemDuringTheFirstStartQuestionLeavesNoRunOpen) {
    // A standard schemes file newer than the one loaded: the start asks before the run log is opened.
    ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "TakstfilDato", "2000-01-01"}), 0);
    const pid_t pid = Spawn("kaldometer");
    std::this_thread::sleep_for(1500ms); // the question is open by now
    ::kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid, 15s), 0) << Slurp(dir.File("kaldometer.err"));
    for (const LogRecord& r : RunLog(runLog)) {
        EXPECT_FALSE(r.Open()); // the next start must not report an incorrect shutdown
    }
}

TEST_F(ResidentProgram, AKilledRunLeavesItsRecordOpenAndDoesNotBlockTheNextStart) {
    const pid_t first = StartResident(1);
    ::kill(first, SIGKILL); // its socket stays behind
    ::waitpid(first, nullptr, 0);

    const pid_t second = StartResident(2);
    ::kill(second, SIGTERM);
    EXPECT_EQ(Wait(second, 15s), 0);
    const auto log = RunLog(runLog);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].Open()); // read as an incorrect shutdown from now on
    EXPECT_FALSE(log[1].Open());
}

} // namespace
