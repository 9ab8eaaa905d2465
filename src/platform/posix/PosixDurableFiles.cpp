#include "platform/posix/PosixDurableFiles.h"

#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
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

} // namespace

std::error_code PosixDurableFiles::WriteAt(const std::string& path, std::uint64_t offset,
                                           std::span<const std::uint8_t> data) {
    errno = 0;
    bool created = false;
    int raw = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (raw < 0 && errno == ENOENT) {
        raw = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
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
    errno = 0;
    const Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in) {
        return LastError();
    }
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) {
        return LastError();
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t n =
            ::pread(in.get(), bytes.data() + have, bytes.size() - have, static_cast<off_t>(have));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        if (n == 0) {
            break; // the file shrank; copy what is there
        }
        have += static_cast<std::size_t>(n);
    }

    const std::string temp = target + ".tmp";
    {
        const Fd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (!out) {
            return LastError();
        }
        std::error_code ec = WriteAll(out.get(), bytes.data(), have, 0);
        if (!ec) {
            ec = SyncFile(out.get());
        }
        if (ec) {
            ::unlink(temp.c_str());
            return ec;
        }
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const std::error_code ec = LastError();
        ::unlink(temp.c_str());
        return ec;
    }
    return SyncFolder(target);
}

} // namespace km::platform
