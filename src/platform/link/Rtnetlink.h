#pragma once

// The kernel's routing netlink socket, as far as the link network needs it: the links and their addresses,
// first as a dump, then as the kernel announces every change.

#include <cstddef>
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

// The links and addresses of one datagram of the routing socket, handed to modtager; the seq of a dump that
// it ends (NLMSG_DONE), 0 when it ends none, -1 when it is the kernel's error answer to the request seq.
// Any bytes are safe: a message that does not fit is left alone.
int LaesDatagram(const char* data, std::size_t n, unsigned seq,
                 const std::function<void(const LinkNyt&)>& modtager);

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
    int fd_ = -1;
    unsigned seq_ = 0;
};

} // namespace km::platform::link
