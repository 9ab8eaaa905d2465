#include "platform/posix/LokalServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace km::platform {

namespace {

// Only this user's processes may tell a running instance to dial, or stand in for one: the socket sits in
// the shared temporary folder.
bool SammeBruger(int fd) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

// False when the path does not fit an address.
bool Adresse(const std::string& path, sockaddr_un& a) {
    a = {};
    a.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(a.sun_path)) {
        return false;
    }
    std::memcpy(a.sun_path, path.data(), path.size());
    return true;
}

} // namespace

LokalServer::LokalServer(std::string path) : path_(std::move(path)) {
    sockaddr_un a;
    if (!Adresse(path_, a)) {
        fejl_ = "the socket path is too long: " + path_;
        return;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        fejl_ = std::strerror(errno);
        return;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0) {
        fejl_ = std::strerror(errno);
        ::close(fd);
        return;
    }
    if (::chmod(path_.c_str(), 0600) != 0 || ::listen(fd, 50) != 0) {
        fejl_ = std::strerror(errno);
        ::close(fd);
        ::unlink(path_.c_str());
        return;
    }
    fd_ = fd;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Accepter(); });
}

LokalServer::~LokalServer() {
    for (Peer& p : peers_) {
        p.notifier.reset();
        ::close(p.fd);
    }
    if (fd_ >= 0) {
        notifier_.reset();
        ::close(fd_);
        ::unlink(path_.c_str());
    }
}

void LokalServer::Accepter() {
    for (;;) {
        const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0) {
            return; // EAGAIN: every waiting connection is taken
        }
        if (!SammeBruger(peer)) {
            ::close(peer);
            continue;
        }
        auto notifier = std::make_unique<QSocketNotifier>(peer, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                         [this, peer] { Laes(peer); });
        peers_.push_back({peer, std::move(notifier)});
    }
}

void LokalServer::Laes(int fd) {
    // All that is there first, the peer closed at its end, and only then the handler: it may run a loop of
    // its own, in which this peer's notifier fires again.
    std::string data;
    bool slut = false;
    char buf[256];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof(buf));
        if (n > 0) {
            data.append(buf, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            slut = n == 0 || errno != EAGAIN; // done, or gone
            break;
        }
    }
    if (slut) {
        Luk(fd);
    }
    if (!data.empty()) {
        Modtaget.Send(data);
    }
}

void LokalServer::Luk(int fd) {
    const auto it = std::find_if(peers_.begin(), peers_.end(), [fd](const Peer& p) { return p.fd == fd; });
    if (it == peers_.end()) {
        return;
    }
    // The notifier whose signal is running now may not be deleted in it.
    it->notifier->setEnabled(false);
    it->notifier.release()->deleteLater();
    ::close(fd);
    peers_.erase(it);
}

bool SendTilLokalServer(const std::string& path, const std::string& besked, int timeoutMs) {
    sockaddr_un a;
    if (!Adresse(path, a)) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    const auto frist = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool forbundet = false;
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) == 0) {
            forbundet = SammeBruger(fd);
            break;
        }
        // A full backlog: the server has not taken the waiting connections yet.
        if ((errno != EAGAIN && errno != EINTR) || std::chrono::steady_clock::now() >= frist) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::size_t sendt = 0;
    while (forbundet && sendt < besked.size()) {
        const ssize_t n = ::send(fd, besked.data() + sendt, besked.size() - sendt, MSG_NOSIGNAL);
        if (n > 0) {
            sendt += static_cast<std::size_t>(n);
            continue;
        }
        const auto rest =
            std::chrono::duration_cast<std::chrono::milliseconds>(frist - std::chrono::steady_clock::now());
        pollfd p{fd, POLLOUT, 0};
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            break;
        }
        if (rest.count() <= 0 || ::poll(&p, 1, static_cast<int>(rest.count())) <= 0) {
            break;
        }
    }
    ::close(fd);
    return forbundet;
}

void FjernLokalServer(const std::string& path) {
    ::unlink(path.c_str());
}

} // namespace km::platform
