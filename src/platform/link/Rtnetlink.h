#pragma once

// The kernel's routing netlink socket, as far as the link network needs it: the links and their addresses,
// first as a dump, then as the kernel announces every change.

#include <functional>
#include <string>

namespace km::platform::link {

struct LinkNyt {
    enum class Art { Link, LinkVaek, Adresse, AdresseVaek };
    Art art = Art::Link;
    int index = 0;
    std::string navn;    // Link: the interface name
    unsigned flags = 0;  // Link: IFF_*
    std::string adresse; // Adresse: family, prefix length and address bytes, as one key
};

class Rtnetlink {
public:
    using Modtager = std::function<void(const LinkNyt&)>;
    enum class Laest { Ok, Tabt, Fejl }; // Tabt: the kernel dropped news (dump again)

    // Opens and subscribes to the link and address groups; Fd() < 0 when that failed.
    Rtnetlink();
    ~Rtnetlink();
    Rtnetlink(const Rtnetlink&) = delete;
    Rtnetlink& operator=(const Rtnetlink&) = delete;

    int Fd() const { return fd_; }
    // Asks for every link, then every address, and hands each to modtager (and any announcement that comes
    // meanwhile); waits for the answers. False when the kernel did not answer.
    bool Dump(const Modtager& modtager);
    // Hands on what has arrived, without waiting.
    Laest Laes(const Modtager& modtager);

private:
    bool DumpEn(int type, int family, const Modtager& modtager);
    // One datagram; returns the seq of a finished dump (NLMSG_DONE), 0 otherwise, -1 on failure.
    int Behandl(const char* data, long n, const Modtager& modtager);

    int fd_ = -1;
    unsigned seq_ = 0;
};

} // namespace km::platform::link
