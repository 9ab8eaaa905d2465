/*
 * Follows the kernel's links and addresses over a routing netlink socket and hands each piece of
 * news to a callback as a LinkNyt. The constructor subscribes, Dump fetches the present state and
 * Laes drains what has been announced since; both pass their datagrams through LaesDatagram. The
 * sequence number seq_ ties answers to the latest request. When Laes returns Tabt, the caller's
 * picture may have gaps until a new Dump succeeds.
 */
#include "platform/link/Rtnetlink.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

// The kernel's message macros cast in C's way and compare signed with unsigned lengths.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wsign-compare"

namespace km::platform::link {

namespace {

// Applies to each of the two requests in Dump, which can therefore wait about twice as long in
// all.
constexpr int kDumpWaitMs = 2000;
// A datagram larger than the buffer would be cut off by recv and its tail lost.
constexpr std::size_t kBufferBytes = 64 * 1024;

std::string AdresseNoegle(const ifaddrmsg& ifa, const rtattr* attr) {
    std::string key;
    key += static_cast<char>(ifa.ifa_family);
    key += static_cast<char>(ifa.ifa_prefixlen);
    key.append(static_cast<const char*>(RTA_DATA(attr)), RTA_PAYLOAD(attr));
    return key;
}

bool LinkNyhed(const nlmsghdr* h, LinkNyt& nyt) {
    const auto* ifi = static_cast<const ifinfomsg*>(NLMSG_DATA(h));
    nyt.art = h->nlmsg_type == RTM_NEWLINK ? LinkNyt::Art::Link : LinkNyt::Art::LinkVaek;
    nyt.index = ifi->ifi_index;
    nyt.flags = ifi->ifi_flags;
    int len = static_cast<int>(IFLA_PAYLOAD(h));
    for (const rtattr* a = IFLA_RTA(ifi); RTA_OK(a, len); a = RTA_NEXT(a, len)) {
        if (a->rta_type == IFLA_IFNAME) {
            // strnlen keeps the read inside the attribute even if the name lacks its closing NUL.
            nyt.navn.assign(static_cast<const char*>(RTA_DATA(a)),
                            strnlen(static_cast<const char*>(RTA_DATA(a)), RTA_PAYLOAD(a)));
        }
    }
    // A removal can be acted on by index alone, but a new link without a name is not passed on.
    return !nyt.navn.empty() || nyt.art == LinkNyt::Art::LinkVaek;
}

bool AdresseNyhed(const nlmsghdr* h, LinkNyt& nyt) {
    const auto* ifa = static_cast<const ifaddrmsg*>(NLMSG_DATA(h));
    nyt.art = h->nlmsg_type == RTM_NEWADDR ? LinkNyt::Art::Adresse : LinkNyt::Art::AdresseVaek;
    nyt.index = static_cast<int>(ifa->ifa_index);
    int len = static_cast<int>(IFA_PAYLOAD(h));
    const rtattr* adresse = nullptr;
    for (const rtattr* a = IFA_RTA(ifa); RTA_OK(a, len); a = RTA_NEXT(a, len)) {
        // A point-to-point link's own address is IFA_LOCAL (IFA_ADDRESS is the peer's).
        if (a->rta_type == IFA_LOCAL || (a->rta_type == IFA_ADDRESS && adresse == nullptr)) {
            // IFA_LOCAL wins in either order: it replaces an IFA_ADDRESS already found, and a
            // later IFA_ADDRESS does not replace it.
            adresse = a;
        }
    }
    if (adresse == nullptr) {
        return false;
    }
    nyt.adresse = AdresseNoegle(*ifa, adresse);
    return true;
}

} // namespace

Rtnetlink::Rtnetlink() {
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd_ < 0) {
        return;
    }
    // Room for a burst of changes; a loss is still noticed (ENOBUFS) and mended by a new dump.
    const int bytes = 1 << 20;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    sockaddr_nl addr{};
    addr.nl_family = AF_NETLINK;
    // Subscribing here, before a dump can be asked for, means that a change made during the dump
    // is queued as an announcement instead of falling between the two.
    addr.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd_);
        // -1 marks the object as unusable; Dump and the destructor test for it.
        fd_ = -1;
    }
}

Rtnetlink::~Rtnetlink() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool Rtnetlink::Dump(const Modtager& modtager) {
    // Links go first, so that an address normally arrives after the interface it belongs to. A
    // failed link dump skips the addresses.
    return fd_ >= 0 && DumpEn(RTM_GETLINK, AF_PACKET, modtager) && DumpEn(RTM_GETADDR, AF_UNSPEC, modtager);
}

bool Rtnetlink::DumpEn(int type, int family, const Modtager& modtager) {
    struct {
        nlmsghdr h;
        rtgenmsg g;
    } req{};
    // Counts the header and the one-byte body, 16 + 1 = 17, without the padding at the end of the
    // struct.
    req.h.nlmsg_len = NLMSG_LENGTH(sizeof(rtgenmsg));
    req.h.nlmsg_type = static_cast<unsigned short>(type);
    req.h.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    // Raised before use, so the first request has number 1 and differs from the 0 that
    // LaesDatagram returns when no dump ends.
    req.h.nlmsg_seq = ++seq_;
    req.g.rtgen_family = static_cast<unsigned char>(family);
    if (::send(fd_, &req, req.h.nlmsg_len, 0) < 0) {
        return false;
    }
    // The deadline is fixed once, so a stream of announcements cannot prolong the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDumpWaitMs);
    std::vector<char> buf(kBufferBytes);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        const long n = ::recv(fd_, buf.data(), buf.size(), 0);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == ENOBUFS) {
                continue; // announcements lost meanwhile are in the dump
            }
            return false;
        }
        const int done = LaesDatagram(buf.data(), static_cast<std::size_t>(n), seq_, modtager);
        if (done < 0) {
            return false;
        }
        // The end of an earlier dump that timed out carries another number and does not finish
        // this one.
        if (static_cast<unsigned>(done) == seq_) {
            return true;
        }
    }
}

// Needs an open socket. Reads until the queue is empty (EAGAIN); news read before a loss or an
// error has already been handed on.
Rtnetlink::Laest Rtnetlink::Laes(const Modtager& modtager) {
    std::vector<char> buf(kBufferBytes);
    for (;;) {
        const long n = ::recv(fd_, buf.data(), buf.size(), MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN) {
                return Laest::Ok;
            }
            return errno == ENOBUFS ? Laest::Tabt : Laest::Fejl;
        }
        if (LaesDatagram(buf.data(), static_cast<std::size_t>(n), seq_, modtager) < 0) {
            return Laest::Fejl;
        }
    }
}

int LaesDatagram(const char* data, std::size_t n, unsigned seq,
                 const std::function<void(const LinkNyt&)>& modtager) {
    int done = 0;
    // The netlink macros count down a signed length, so the size is capped to fit in an int.
    int len = static_cast<int>(std::min<std::size_t>(n, 1u << 30));
    for (auto* h = reinterpret_cast<const nlmsghdr*>(data); NLMSG_OK(h, len); h = NLMSG_NEXT(h, len)) {
        // Made anew for each message, so no name or address carries over from the one before.
        LinkNyt nyt;
        switch (h->nlmsg_type) {
        case NLMSG_DONE:
            // The break leaves only the switch; messages behind this one in the datagram are still
            // read.
            done = static_cast<int>(h->nlmsg_seq);
            break;
        case NLMSG_ERROR:
            // An error answer to an older request is ignored; one to the current request abandons
            // the rest of the datagram.
            if (h->nlmsg_seq == seq) {
                return -1;
            }
            break;
        case RTM_NEWLINK:
        case RTM_DELLINK:
            // The length is checked first because LinkNyhed reads the fixed ifinfomsg without
            // testing that it is there.
            if (h->nlmsg_len >= NLMSG_LENGTH(sizeof(ifinfomsg)) && LinkNyhed(h, nyt)) {
                modtager(nyt);
            }
            break;
        case RTM_NEWADDR:
        case RTM_DELADDR:
            if (h->nlmsg_len >= NLMSG_LENGTH(sizeof(ifaddrmsg)) && AdresseNyhed(h, nyt)) {
                modtager(nyt);
            }
            break;
        default:
            break;
        }
    }
    return done;
}

} // namespace km::platform::link

#pragma GCC diagnostic pop
