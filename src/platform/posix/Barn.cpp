/*
 * Starts a child process with posix_spawn and reaps it later, with the pid and pidfd carried
 * between the calls in a Barn. StartBarn fills it; Endt polls and VentTilEndt blocks, both through
 * the same waitpid loop and the same reading of the status. Once either reports an end, the
 * descriptor is closed.
 */
#include "platform/posix/Barn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace km::platform {

namespace {

// waitpid, again after a signal; its result and the status read.
pid_t VentPaaBarn(pid_t pid, int& status, int flag) {
    pid_t r = 0;
    while ((r = ::waitpid(pid, &status, flag)) < 0 && errno == EINTR) {
    }
    return r;
}

// r must not be 0, as status is then unwritten. Below 0 gives the default Ukendt; an exit with
// code 3 gives Afsluttet and 3, a death by SIGKILL gives Signal and 9.
BarnEndt BarnetsEndt(Barn& b, pid_t r, int status) {
    if (b.pidfd >= 0) {
        ::close(b.pidfd);
        b.pidfd = -1;
    }
    if (r < 0) {
        return {};
    }
    if (WIFEXITED(status)) {
        return {BarnEndt::Hvordan::Afsluttet, WEXITSTATUS(status)};
    }
    return {BarnEndt::Hvordan::Signal, WTERMSIG(status)};
}

} // namespace

std::optional<Barn> StartBarn(const std::vector<std::string>& words, Programsti sti, Inddata ind) {
    if (words.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> copy = words;
    // These pointers lead into copy, which must stay unchanged until the spawn call has returned.
    std::vector<char*> argv;
    for (std::string& w : copy) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (ind == Inddata::Ingen) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    Barn b;
    const int rc = sti == Programsti::Soeg
                       ? ::posix_spawnp(&b.pid, argv[0], &actions, nullptr, argv.data(), environ)
                       : ::posix_spawn(&b.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return std::nullopt;
    }
    // The system call itself: this C library's header for it lacks C linkage.
    b.pidfd = static_cast<int>(::syscall(SYS_pidfd_open, b.pid, 0));
    return b;
}

std::optional<BarnEndt> Endt(Barn& b) {
    int status = 0;
    const pid_t r = VentPaaBarn(b.pid, status, WNOHANG);
    // With WNOHANG, 0 means still running: the descriptor stays open for the next call.
    if (r == 0) {
        return std::nullopt;
    }
    return BarnetsEndt(b, r, status);
}

BarnEndt VentTilEndt(Barn& b) {
    int status = 0;
    const pid_t r = VentPaaBarn(b.pid, status, 0);
    return BarnetsEndt(b, r, status);
}

} // namespace km::platform
