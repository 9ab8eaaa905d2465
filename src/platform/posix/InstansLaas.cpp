#include "platform/posix/InstansLaas.h"

#include "common/Tekst.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/posix/PosixDurableFiles.h"

namespace km::platform {

namespace {

constexpr const char* kLaasFil = "kaldometer.lock";
// sun_path holds 108 bytes with its terminator; a little room is kept.
constexpr std::size_t kMaksSokkel = sizeof(sockaddr_un::sun_path) - 8;

std::string MedSkraastreg(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// A folder that is the user's own and nobody else's: not a symlink, owned by the user, mode 0700.
bool EgenMappe(const std::string& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// The home of the settings, short: two homes never share a socket name.
std::string Kort(const std::string& configFolder) {
    const std::size_t h = std::hash<std::string_view>{}(configFolder);
    char tekst[32];
    std::snprintf(tekst, sizeof tekst, "%016zx", h);
    return tekst;
}

// The user's own folder below /tmp (not TMPDIR: every start of this user must reach the same folder);
// empty when it is not the user's alone.
std::string EgenTmpMappe() {
    const std::string mappe = "/tmp/kaldometer-" + std::to_string(::getuid());
    ::mkdir(mappe.c_str(), 0700);
    return EgenMappe(mappe) ? mappe : std::string();
}

} // namespace

std::vector<std::string> InstansLaas::LaaseFiler(const std::string& configFolder) {
    std::vector<std::string> filer = {MedSkraastreg(configFolder) + kLaasFil};
    const std::string navn = "kaldometer-" + Kort(configFolder) + ".lock";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        if (EgenMappe(runtime)) {
            filer.push_back(MedSkraastreg(runtime) + navn);
        }
    }
    if (const std::string mappe = EgenTmpMappe(); !mappe.empty()) {
        filer.push_back(mappe + "/" + navn);
    }
    return filer;
}

std::optional<InstansLaas> InstansLaas::Tag(const std::string& configFolder, std::string& fejl) {
    fejl.clear();
    (void)PosixDurableFiles().CreateFolders(configFolder);
    // The config folder's file, or the runtime folder's when the config folder cannot hold one (read-only).
    for (const std::string& fil : LaaseFiler(configFolder)) {
        const int fd = ::open(fil.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int why = errno;
            fejl = Udfyld(Tr("InstansLaas", "Filen '%1' kan ikke åbnes: %2."), {fil, std::strerror(why)});
            // A folder that cannot take the file is passed over; anything else (a symlink planted there)
            // ends the start.
            if (why == EACCES || why == EPERM || why == EROFS || why == ENOENT) {
                continue;
            }
            return std::nullopt;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            fejl = Udfyld(Tr("InstansLaas", "Filen '%1' er ikke en almindelig fil."), {fil});
            return std::nullopt;
        }
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) {
                continue;
            }
            const int why = errno;
            ::close(fd);
            fejl = why == EWOULDBLOCK ? std::string()
                                      : Udfyld(Tr("InstansLaas", "Filen '%1' kan ikke låses: %2."),
                                               {fil, std::strerror(why)});
            return std::nullopt;
        }
        fejl.clear();
        return InstansLaas(fd);
    }
    return std::nullopt;
}

InstansLaas::InstansLaas(InstansLaas&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

InstansLaas::~InstansLaas() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool InstansLaas::SkrivSokkel(const std::string& sokkel) {
    const std::string linje = sokkel + "\n";
    return ::ftruncate(fd_, 0) == 0 &&
           ::pwrite(fd_, linje.data(), linje.size(), 0) == static_cast<ssize_t>(linje.size());
}

std::string InstansLaas::LaesSokkel(const std::string& configFolder) {
    for (const std::string& fil : LaaseFiler(configFolder)) {
        const int fd = ::open(fil.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        char tekst[512];
        const ssize_t n = ::read(fd, tekst, sizeof tekst);
        ::close(fd);
        const std::string_view laest(tekst, n > 0 ? static_cast<std::size_t>(n) : 0);
        if (const std::size_t slut = laest.find('\n'); slut != std::string_view::npos) {
            return std::string(laest.substr(0, slut));
        }
    }
    return {};
}

std::string InstansLaas::SokkelSti(const std::string& configFolder) {
    const std::string navn = "kaldometer-" + Kort(configFolder);
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        const std::string sti = MedSkraastreg(runtime) + navn;
        if (EgenMappe(runtime) && sti.size() <= kMaksSokkel) {
            return sti;
        }
    }
    if (const std::string sti = MedSkraastreg(configFolder) + "TfrmKM";
        sti.size() <= kMaksSokkel && ::access(configFolder.c_str(), W_OK) == 0) {
        return sti;
    }
    const std::string mappe = EgenTmpMappe();
    return mappe.empty() ? std::string() : mappe + "/" + navn;
}

} // namespace km::platform
