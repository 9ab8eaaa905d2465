#pragma once

// The single-instance socket of the program: a Unix stream socket at a path, served from the Qt event loop
// through socket notifiers. Plain POSIX, so that the program needs no Qt Network (and the Kerberos and proxy
// libraries behind it) for the one socket it has.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QSocketNotifier>

#include "common/Udsender.h"

namespace km::platform {

class LokalServer {
public:
    // Bound in place: while a socket file is at path (a running instance's), listening fails and the file
    // is left alone.
    explicit LokalServer(std::string path);
    // Closes every connection and the socket, and removes its file.
    ~LokalServer();
    LokalServer(const LokalServer&) = delete;
    LokalServer& operator=(const LokalServer&) = delete;

    bool Lytter() const { return fd_ >= 0; }
    const std::string& Fejl() const { return fejl_; }
    // Every chunk a peer sends, as it arrives.
    Udsender<const std::string&> Modtaget;

private:
    struct Peer {
        int fd;
        std::unique_ptr<QSocketNotifier> notifier;
    };
    void Accepter();
    void Laes(int fd);
    void Luk(int fd);

    std::string path_;
    std::string fejl_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<Peer> peers_;
};

// Connects to the socket at path, sends besked and closes. False when nobody listens there or the
// connection is not made within timeoutMs.
bool SendTilLokalServer(const std::string& path, const std::string& besked, int timeoutMs);

// Removes a socket file that a run which was killed left behind.
void FjernLokalServer(const std::string& path);

} // namespace km::platform
