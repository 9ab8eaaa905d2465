// The limit for reading call data: every regular file of a folder read into one page-aligned buffer,
// nothing decoded. Prints the number of bytes read.
//
//   plain_reader DIR

#include <cstdio>
#include <filesystem>
#include <new>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: plain_reader DIR\n");
        return 2;
    }
    constexpr std::size_t kBytes = 1 << 20;
    auto* buffer = static_cast<char*>(::operator new (kBytes, std::align_val_t{4096}));
    unsigned long long total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const int fd = ::open(entry.path().c_str(), O_RDONLY);
        if (fd < 0) {
            return 1;
        }
        ssize_t n;
        while ((n = ::read(fd, buffer, kBytes)) > 0) {
            total += static_cast<unsigned long long>(n);
        }
        ::close(fd);
    }
    ::operator delete (buffer, std::align_val_t{4096});
    std::printf("%llu\n", total);
    return 0;
}
