// Runs one program and prints the milliseconds from just before its exec to its first frame, with its
// resident memory then, as the program itself wrote them (see gui/FoersteBillede.h):
//
//   startup_probe <mark file> <program> [arguments...]   prints "<ms> <VmRSS kB> <VmHWM kB>", and when the
//                                                        program stayed after its first frame, its VmRSS and
//                                                        VmHWM at the end of the stay
//
// The environment is passed on; the caller sets the variable that names the mark file.

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <fstream>

extern char** environ;

namespace {

std::int64_t MonotonicNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_probe <mark file> <program> [arguments...]\n");
        return 2;
    }
    const char* markFile = argv[1];
    std::remove(markFile);
    const std::int64_t start = MonotonicNs();
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::perror(argv[2]);
        return 2;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ifstream mark(markFile);
    std::int64_t shown = 0;
    long rss = 0, hwm = 0;
    if (!(mark >> shown >> rss >> hwm)) {
        std::fprintf(stderr, "%s wrote no mark (exit status %d)\n", argv[2], status);
        return 1;
    }
    long rssEfter = 0, hwmEfter = 0;
    if (mark >> rssEfter >> hwmEfter) {
        std::printf("%.2f %ld %ld %ld %ld\n", static_cast<double>(shown - start) / 1e6, rss, hwm, rssEfter,
                    hwmEfter);
        return 0;
    }
    std::printf("%.2f %ld %ld\n", static_cast<double>(shown - start) / 1e6, rss, hwm);
    return 0;
}
