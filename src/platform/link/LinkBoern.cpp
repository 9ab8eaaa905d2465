#include "platform/link/LinkBoern.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/link/PppFejl.h"

namespace km::platform::link {

std::optional<Barn> StartBarn(const std::vector<std::string>& words) {
    if (words.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& w : copy) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    Barn b;
    const int rc = ::posix_spawnp(&b.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return std::nullopt;
    }
    // The system call itself: this C library's header for it lacks C linkage.
    b.pidfd = static_cast<int>(::syscall(SYS_pidfd_open, b.pid, 0));
    return b;
}

std::optional<int> Endt(Barn& b) {
    int status = 0;
    pid_t r = 0;
    while ((r = ::waitpid(b.pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (r == 0) {
        return std::nullopt;
    }
    if (b.pidfd >= 0) {
        ::close(b.pidfd);
        b.pidfd = -1;
    }
    if (r < 0) {
        return 0; // reaped elsewhere: nothing to tell
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : kPppdStoppet;
}

} // namespace km::platform::link
