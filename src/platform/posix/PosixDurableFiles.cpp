#include "platform/posix/PosixDurableFiles.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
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

} // namespace

std::error_code PosixDurableFiles::WriteAt(const std::string& path, std::uint64_t offset,
                                           std::span<const std::uint8_t> data) {
    errno = 0;
    bool created = false;
    int raw = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (raw < 0 && errno == ENOENT) {
        raw = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
        created = raw >= 0;
    }
    const Fd fd(raw);
    if (!fd) {
        return LastError();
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
    const std::string temp = target + ".tmp";
    {
        const Fd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode));
        if (!out) {
            return LastError();
        }
        // In chunks: a data file can be far larger than what is worth holding in memory.
        std::vector<std::uint8_t> chunk(1u << 20);
        std::uint64_t at = 0;
        for (std::size_t got = chunk.size(); !ec && got == chunk.size(); at += got) {
            ec = in->ReadAt(at, chunk, got);
            if (!ec) {
                ec = WriteAll(out.get(), chunk.data(), got, static_cast<off_t>(at));
            }
        }
        if (!ec) {
            ec = SyncFile(out.get());
        }
        if (ec) {
            ::unlink(temp.c_str());
            return ec;
        }
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ec = LastError();
        ::unlink(temp.c_str());
        return ec;
    }
    return SyncFolder(target);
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
    int raw = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (raw < 0 && errno == ENOENT && create) {
        raw = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
        created = raw >= 0;
        if (raw < 0 && errno == EEXIST) {
            // Another process created it a moment ago: use its file.
            raw = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
