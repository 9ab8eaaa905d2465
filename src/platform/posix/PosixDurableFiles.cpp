#include "platform/posix/PosixDurableFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace km::platform {

namespace {

std::error_code LastError() {
    return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

// Closes on every path out; close errors after a successful fsync do not lose data.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::error_code SyncFolder(const std::string& path) {
    const Fd dir(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) {
        return LastError();
    }
    if (::fsync(dir.get()) != 0) {
        return LastError();
    }
    return {};
}

std::error_code WriteAll(int fd, const std::uint8_t* data, std::size_t size, off_t offset) {
    // One pwrite normally takes everything; a short write (a signal, a full disk) is continued or fails.
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        if (n == 0) {
            return std::error_code(EIO, std::generic_category());
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return {};
}

std::error_code SyncFile(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            return LastError();
        }
    }
    return {};
}

// Call data and the run log are the user's own: nobody else reads them.
constexpr mode_t kFileMode = 0600;

class PosixOpenFile : public OpenFile {
public:
    explicit PosixOpenFile(int fd) : fd_(fd) {}

    // Refuses anything but a regular file; keeps the size the file has now.
    std::error_code CheckRegular() {
        struct stat st {};
        if (::fstat(fd_.get(), &st) != 0) {
            return LastError();
        }
        if (!S_ISREG(st.st_mode)) {
            return IkkeAlmindeligFil();
        }
        end_ = static_cast<std::uint64_t>(st.st_size);
        return {};
    }

    std::error_code Size(std::uint64_t& size) override {
        struct stat st {};
        if (::fstat(fd_.get(), &st) != 0) {
            return LastError();
        }
        size = static_cast<std::uint64_t>(st.st_size);
        return {};
    }

    std::error_code ReadAt(std::uint64_t offset, std::span<std::uint8_t> into, std::size_t& got) override {
        got = 0;
        while (got < into.size()) {
            const ssize_t n =
                ::pread(fd_.get(), into.data() + got, into.size() - got, static_cast<off_t>(offset + got));
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return LastError();
            }
            if (n == 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
            // A regular file reads short only at its end. Past the end it had when opened (or after this
            // file's own last write) the next read would only find that end: it is not made.
            if (offset + got >= end_) {
                break;
            }
        }
        return {};
    }

    std::error_code WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) override {
        if (std::error_code ec = WriteAll(fd_.get(), data.data(), data.size(), static_cast<off_t>(offset))) {
            return ec;
        }
        end_ = std::max<std::uint64_t>(end_, offset + data.size());
        return SyncFile(fd_.get());
    }

    std::error_code Truncate(std::uint64_t size) override {
        while (::ftruncate(fd_.get(), static_cast<off_t>(size)) != 0) {
            if (errno != EINTR) {
                return LastError();
            }
        }
        end_ = std::min(end_, size);
        return SyncFile(fd_.get());
    }

private:
    Fd fd_; // closing it also releases the lock
    std::uint64_t end_ = 0;
};

std::error_code LockExclusive(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return LastError();
        }
    }
    return {};
}

// A temporary name beside target that nobody can guess: 64 random bits from the kernel.
std::string TemporaryName(const std::string& target) {
    std::array<std::uint8_t, 8> bits{};
    std::size_t got = 0;
    while (got < bits.size()) {
        const ssize_t n = ::getrandom(bits.data() + got, bits.size() - got, 0);
        if (n < 0 && errno != EINTR) {
            return {};
        }
        got += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    std::string name = target + '.';
    for (const std::uint8_t b : bits) {
        std::array<char, 3> hex{};
        std::snprintf(hex.data(), hex.size(), "%02x", b);
        name += hex.data();
    }
    return name + ".tmp";
}

// Refuses a target that is there but is neither a regular file nor a symlink (which is replaced, not
// followed): a FIFO or a device the user named stays as it is.
std::error_code CheckReplaceable(const std::string& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        return errno == ENOENT ? std::error_code{} : LastError();
    }
    return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) ? std::error_code{} : IkkeAlmindeligFil();
}

// Creates a new temporary file beside target (exclusively, never through a symlink), lets fill write it,
// flushes it and renames it over target, then flushes the folder. The temporary is gone on every failure.
std::error_code ReplaceVia(const std::string& target, const std::function<std::error_code(int)>& fill) {
    if (std::error_code ec = CheckReplaceable(target)) {
        return ec;
    }
    std::string temp;
    int raw = -1;
    // A clash with an existing name is next to impossible; a few more tries cost nothing.
    for (int attempt = 0; attempt < 4 && raw < 0; ++attempt) {
        temp = TemporaryName(target);
        if (temp.empty()) {
            return LastError();
        }
        errno = 0;
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
        if (raw < 0 && errno != EEXIST) {
            return LastError();
        }
    }
    if (raw < 0) {
        return LastError();
    }
    std::error_code ec;
    {
        const Fd out(raw);
        ec = fill(out.get());
        if (!ec) {
            ec = SyncFile(out.get());
        }
    }
    if (!ec && ::rename(temp.c_str(), target.c_str()) != 0) {
        ec = LastError();
    }
    if (ec) {
        ::unlink(temp.c_str());
        return ec;
    }
    return SyncFolder(target);
}

} // namespace

std::error_code PosixDurableFiles::WriteAt(const std::string& path, std::uint64_t offset,
                                           std::span<const std::uint8_t> data) {
    errno = 0;
    bool created = false;
    int raw = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (raw < 0 && errno == ENOENT) {
        raw = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
        created = raw >= 0;
    }
    const Fd fd(raw);
    if (!fd) {
        return LastError();
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return LastError();
    }
    if (!S_ISREG(st.st_mode)) {
        return IkkeAlmindeligFil();
    }
    if (std::error_code ec = WriteAll(fd.get(), data.data(), data.size(), static_cast<off_t>(offset))) {
        return ec;
    }
    if (std::error_code ec = SyncFile(fd.get())) {
        return ec;
    }
    if (created) {
        return SyncFolder(path);
    }
    return {};
}

std::error_code PosixDurableFiles::ReplaceWithCopy(const std::string& source, const std::string& target) {
    std::error_code ec;
    const std::unique_ptr<OpenFile> in = OpenForReading(source, ec);
    if (!in) {
        return ec;
    }
    return ReplaceVia(target, [&in](int out) {
        // In chunks: a data file can be far larger than what is worth holding in memory.
        std::vector<std::uint8_t> chunk(1u << 20);
        std::uint64_t at = 0;
        std::error_code failed;
        for (std::size_t got = chunk.size(); !failed && got == chunk.size(); at += got) {
            failed = in->ReadAt(at, chunk, got);
            if (!failed) {
                failed = WriteAll(out, chunk.data(), got, static_cast<off_t>(at));
            }
        }
        return failed;
    });
}

std::error_code PosixDurableFiles::ReplaceAtomically(const std::string& target,
                                                     std::span<const std::uint8_t> data) {
    return ReplaceVia(target, [data](int out) { return WriteAll(out, data.data(), data.size(), 0); });
}

std::error_code PosixDurableFiles::CreateFolders(const std::string& path) {
    // Made with mode 0700 from the first moment: no window in which another user may look in.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return LastError();
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return LastError();
    }
    return S_ISDIR(st.st_mode) ? std::error_code{} : std::make_error_code(std::errc::not_a_directory);
}

std::unique_ptr<OpenFile> PosixDurableFiles::OpenForReading(const std::string& path, std::error_code& ec) {
    errno = 0;
    // Non-blocking, so that a FIFO or a device in place of a data file cannot hang the open.
    const int raw = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (raw < 0) {
        ec = LastError();
        return nullptr;
    }
    auto file = std::make_unique<PosixOpenFile>(raw);
    ec = file->CheckRegular();
    return ec ? nullptr : std::move(file);
}

std::unique_ptr<OpenFile> PosixDurableFiles::OpenLocked(const std::string& path, bool create,
                                                        std::error_code& ec) {
    errno = 0;
    bool created = false;
    int raw = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (raw < 0 && errno == ENOENT && create) {
        raw = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
        created = raw >= 0;
        if (raw < 0 && errno == EEXIST) {
            // Another process created it a moment ago: use its file.
            raw = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
        }
    }
    if (raw < 0) {
        ec = LastError();
        return nullptr;
    }
    auto file = std::make_unique<PosixOpenFile>(raw);
    ec = file->CheckRegular();
    if (!ec) {
        ec = LockExclusive(raw);
    }
    if (!ec && created) {
        ec = SyncFolder(path);
    }
    return ec ? nullptr : std::move(file);
}

} // namespace km::platform
