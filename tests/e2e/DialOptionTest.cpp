// kaldometer --dial: the program dials its current connection at start, or the running one does.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestConfig.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

std::string Slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

struct DialOption : ::testing::Test {
    km::test::TempDir dir;
    std::string home = dir.File("home");
    std::string dump = dir.File("status.txt");
    std::vector<pid_t> resident;

    void SetUp() override {
        ASSERT_EQ(Run("kaldometer-cli", {"reg", "import", std::string(KALDOMETER_DATA_DIR) + "/takster.km2"}),
                  0);
        ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "ISDN", "1"}), 0);
        ASSERT_EQ(Run("kaldometer-modem", {"add-entry", "Hurtig", "--isdn"}), 0);
        ASSERT_EQ(Run("kaldometer-modem", {"add-entry", "Langsom"}), 0);
        ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "Forbindelse", "Hurtig"}), 0);
    }
    void TearDown() override {
        Run("kaldometer-modem", {"hangup", "Hurtig"});
        for (const pid_t pid : resident) {
            ::kill(pid, SIGTERM);
            Wait(pid, 15s);
        }
    }

    pid_t Spawn(const std::string& program, std::vector<std::string> args = {}) {
        std::vector<std::string> env = {"KALDOMETER_HOME=" + home,        "KALDOMETER_NET=sim",
                                        "QT_QPA_PLATFORM=offscreen",      "LC_ALL=C.UTF-8",
                                        "KALDOMETER_STATUS_DUMP=" + dump, "KALDOMETER_DIALOG_ANSWER=ok"};
        if (const char* p = std::getenv("PATH")) {
            env.push_back(std::string("PATH=") + p);
        }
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
    static int Wait(pid_t pid, std::chrono::milliseconds limit) {
        int status = 0;
        if (!WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    int Run(const std::string& program, const std::vector<std::string>& args) {
        return Wait(Spawn(program, args), 20s);
    }
    std::vector<std::string> Dump() const {
        std::vector<std::string> out;
        std::istringstream in(Slurp(dump));
        for (std::string l; std::getline(in, l);) {
            out.push_back(l);
        }
        return out;
    }
    long At(const std::string& line) const {
        const auto lines = Dump();
        const auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : it - lines.begin();
    }
    bool Connected() {
        const std::string status = dir.File("modem-status.txt");
        // kaldometer-modem status lists the live lines of the shared network file.
        const pid_t pid = SpawnTo("kaldometer-modem", {"status"}, status);
        Wait(pid, 10s);
        return Slurp(status).find("Hurtig") != std::string::npos;
    }
    pid_t SpawnTo(const std::string& program, std::vector<std::string> args, const std::string& out) {
        std::ofstream(out, std::ios::trunc).close();
        std::string path = std::string(KALDOMETER_BINARY_DIR) + "/" + program;
        std::vector<std::string> env = {"KALDOMETER_HOME=" + home, "KALDOMETER_NET=sim"};
        std::vector<char*> envp;
        for (auto& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        std::vector<char*> argv{path.data()};
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
};

TEST_F(DialOption, AFirstStartWithDialDialsTheCurrentConnection) {
    resident.push_back(Spawn("kaldometer", {"--dial"}));
    ASSERT_TRUE(WaitFor([&] { return At("Tilsluttet til Hurtig") >= 0; }, 20s))
        << Slurp(dump) << Slurp(dir.File("kaldometer.err"));
    EXPECT_GE(At("Forbind ved opstart"), 0);
    EXPECT_LT(At("Forbind ved opstart"), At("Ringer op til Hurtig..."));
    EXPECT_TRUE(Connected());
}

TEST_F(DialOption, ASecondStartWithDialHandsTheRequestToTheRunningProgram) {
    resident.push_back(Spawn("kaldometer"));
    ASSERT_TRUE(WaitFor([&] { return At("Hurtig") >= 0; }, 20s)) << Slurp(dump);
    EXPECT_EQ(At("Forbind ved opstart"), -1) << "a plain start does not dial";
    EXPECT_EQ(Run("kaldometer", {"--dial"}), 0);
    ASSERT_TRUE(WaitFor([&] { return At("Tilsluttet til Hurtig") >= 0; }, 20s)) << Slurp(dump);
    EXPECT_LT(At("Forbind ved opstart"), At("Tilsluttet til Hurtig"));
    EXPECT_TRUE(Connected());
}

} // namespace
