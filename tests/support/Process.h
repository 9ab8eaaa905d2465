#pragma once

// The programs under test as child processes: run to the end with their output captured, or started in
// the background and waited for.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestConfig.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace km::test {

// Where the build put one of the project's programs.
inline std::string ProgramPath(const std::string& program) {
    return std::string(KALDOMETER_BINARY_DIR) + "/" + program;
}

// s as one word for /bin/sh, whatever it holds.
inline std::string ShellQuoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// Polls ok every 50 ms until it holds or limit has passed; one last look at the end.
inline bool WaitUntil(const std::function<bool()>& ok, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ok()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ok();
}

struct RunResult {
    int status = -1; // the exit status, -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs program to its end through the shell with the assignments of env ("NAME=value") before it;
// stdout and stderr go through the files "out" and "err" of scratch. shellPrefix: shell text put before
// it all (limits, a launcher such as "timeout 30 env ").
inline RunResult RunCapturing(const std::vector<std::string>& env, const std::string& program,
                              const std::vector<std::string>& args, const TempDir& scratch,
                              const std::string& shellPrefix = {}) {
    std::string cmd = shellPrefix;
    for (const std::string& e : env) {
        const std::size_t eq = e.find('=');
        cmd += e.substr(0, eq + 1) + ShellQuoted(e.substr(eq + 1)) + " ";
    }
    cmd += ShellQuoted(ProgramPath(program));
    for (const auto& a : args) {
        cmd += " " + ShellQuoted(a);
    }
    cmd += " >" + ShellQuoted(scratch.File("out")) + " 2>" + ShellQuoted(scratch.File("err"));
    const int raw = std::system(cmd.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = FileContents(scratch.File("out"));
    r.err = FileContents(scratch.File("err"));
    return r;
}

// What the resident program needs to run unattended: its own home, the simulated network, no display,
// Danish texts whatever the locale (as every test has), and its status lines written to dump.
inline std::vector<std::string> ResidentEnv(const std::string& home, const std::string& dump) {
    std::vector<std::string> env = {
        "KALDOMETER_HOME=" + home, "KALDOMETER_NET=sim", "QT_QPA_PLATFORM=offscreen",
        "LC_ALL=C.UTF-8",          "LANGUAGE=da",        "KALDOMETER_STATUS_DUMP=" + dump};
    if (const char* p = std::getenv("PATH")) {
        env.push_back(std::string("PATH=") + p);
    }
    return env;
}

// This process's environment with the assignments of extra ("NAME=value") put over it.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    const auto overridden = [&](const std::string& e) {
        for (const std::string& x : extra) {
            const std::size_t eq = x.find('=');
            if (e.compare(0, eq + 1, x, 0, eq + 1) == 0) {
                return true;
            }
        }
        return false;
    };
    for (char** e = environ; *e != nullptr; ++e) {
        if (!overridden(*e)) {
            env.emplace_back(*e);
        }
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

struct Launch {
    std::string program; // a name ProgramPath knows, or an absolute path
    std::vector<std::string> args;
    std::vector<std::string> env; // the child's whole environment
    std::string out;              // stdout replaces this file; inherited when empty
    std::string errAppend;        // stderr is added to this file; inherited when empty
};

// Starts l in the background; posix_spawn's result (0 or an error number). pid stays -1 on failure.
// posix_spawn rather than fork: the children of the threaded tests must also start under
// ThreadSanitizer, whose runtime cannot follow the vfork-style clone of QProcess.
inline int Spawn(const Launch& l, pid_t& pid) {
    std::vector<std::string> env = l.env;
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::string path = l.program.starts_with('/') ? l.program : ProgramPath(l.program);
    std::vector<std::string> args = l.args;
    std::vector<char*> argv{path.data()};
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!l.out.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, l.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (!l.errAppend.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, l.errAppend.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
    }
    pid = -1;
    const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

// The exit status, 128 + the signal that ended it, or -1 when it did not end within limit (it is then
// killed and reaped).
inline int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
    if (pid <= 0) {
        return -1; // never spawned: waiting for or killing "-1" would reach every process of the user
    }
    int status = 0;
    if (!WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Sends sig and waits for as long as the child takes to end.
inline void KillAndReap(pid_t pid, int sig) {
    if (pid <= 0) {
        return;
    }
    ::kill(pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// A child that belongs to its owner: asked to end (SIGTERM) with it, killed when it does not within 3 s,
// always reaped.
class Child {
public:
    Child() = default;
    ~Child() { End(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // posix_spawn's result; a child still running is ended first.
    int Start(const Launch& l) {
        End();
        return Spawn(l, pid_);
    }
    void End() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            WaitExit(pid_, std::chrono::seconds(3));
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
};

} // namespace km::test
