/*
 * Serves the dial-up port from a state that one thread keeps up to date. The thread sleeps in poll
 * on the netlink socket, an eventfd, the peers folder's inotify and the running commands, applies
 * what came under the state mutex, and runs the callbacks after releasing it. The port's calls
 * read or change the same state under that mutex. Dial and HangUp start their command with the
 * mutex released, look the connection up again by its handle, and write to the eventfd so that the
 * thread watches the new child. The constructor fills the state before the thread starts; the
 * destructor joins the thread before closing the descriptors.
 */
#include "platform/link/LinkDialupNetwork.h"

#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <set>
#include <thread>

#include "common/Text.h"
#include "metering/RasRecords.h"
#include "platform/link/LinkTilstand.h"
#include "platform/link/PppFejl.h"
#include "platform/link/Rtnetlink.h"
#include "platform/posix/LinkTaellere.h"

namespace km::platform::link {

struct LinkDialupNetwork::Impl : LinkTilstand {
    explicit Impl(LinkOptions o) : LinkTilstand(std::move(o)) {}

    Rtnetlink rtnl;
    bool watching = false;
    int wake = -1;
    int inotify = -1;
    mutable std::mutex mutex; // around every use of the state
    std::function<void()> phonebookNotice;
    std::mutex noticeMutex; // held while changeNotice runs
    std::function<void()> changeNotice;
    std::atomic<bool> stop = false;
    std::thread thread;

    void Run();
    void Resync();
    void Tell();
};

// Call with the state mutex held. Interfaces keep their name and flags but lose their addresses,
// which Receive fills in again. Keeping them as known matters: a link that is merely listed again
// while down must not pass for a new one in OnLink. A connected link stays connected meanwhile,
// since Update does not step back for a missing address.
void LinkDialupNetwork::Impl::Resync() {
    // What the kernel dropped is learnt again: every link it lists now, and the end of every other.
    std::map<int, Iface> before;
    before.swap(ifaces);
    for (auto& [index, i] : before) {
        ifaces[index] = Iface{i.name, i.flags, {}};
    }
    std::set<int> listed;
    const bool ok = rtnl.Dump([&](const LinkNyt& n) {
        if (n.art == LinkNyt::Art::Link) {
            listed.insert(n.index);
        }
        Receive(n);
    });
    // A listing that failed proves nothing about the links it left out, so none of them is ended.
    if (!ok) {
        return;
    }
    for (auto it = ifaces.begin(); it != ifaces.end();) {
        if (listed.count(it->first) == 0) {
            // The connection is ended but stays in conns for its linger time; the interface is
            // forgotten at once, so that a later link with the same index counts as new.
            if (Conn* c = Active(it->first)) {
                End(*c);
            }
            it = ifaces.erase(it);
        } else {
            ++it;
        }
    }
}

// Takes what is due under the state mutex and calls it after the release, because a callback may
// call the port again and the mutex is not recursive. A dial's notifications go first, in the
// order they were queued, then the phonebook notice, then the change notice.
void LinkDialupNetwork::Impl::Tell() {
    std::vector<std::function<void()>> calls;
    std::function<void()> phonebook;
    bool tell = false;
    {
        const std::lock_guard lock(mutex);
        calls.swap(notifications);
        tell = changed;
        changed = false;
        if (phonebookChanged) {
            phonebook = phonebookNotice;
            phonebookChanged = false;
        }
    }
    for (const auto& call : calls) {
        call();
    }
    if (phonebook) {
        phonebook();
    }
    if (tell) {
        // Held during the call so that SetChangeNotice can wait for it; the notice itself must
        // therefore not call SetChangeNotice.
        const std::lock_guard lock(noticeMutex);
        if (changeNotice) {
            changeNotice();
        }
    }
}

void LinkDialupNetwork::Impl::Run() {
    std::vector<pollfd> fds;
    char buf[4096];
    while (!stop) {
        int timeout = -1;
        fds.clear();
        // The order is fixed: socket at 0, eventfd at 1, inotify at 2 when there is one. The
        // children's pidfds come after these and serve to wake the poll; which child ended is
        // found by Children.
        fds.push_back({rtnl.Fd(), POLLIN, 0});
        fds.push_back({wake, POLLIN, 0});
        if (inotify >= 0) {
            fds.push_back({inotify, POLLIN, 0});
        }
        {
            // The list is built anew in each round, since dials and hang-ups come and go between
            // two polls.
            const std::lock_guard lock(mutex);
            for (const Conn& c : conns) {
                if (c.dial && c.dial->pid > 0 && c.dial->pidfd >= 0) {
                    fds.push_back({c.dial->pidfd, POLLIN, 0});
                }
            }
            for (const Barn& b : hangUps) {
                if (b.pidfd >= 0) {
                    fds.push_back({b.pidfd, POLLIN, 0});
                }
            }
            // -1 when nothing waits for a time, which lets poll sleep until a descriptor wakes it.
            timeout = NextWakeMs(NowMs());
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
            break;
        }
        if (stop) {
            break;
        }
        // Reading sets the eventfd back to zero; left unread, it would make each following poll
        // return at once.
        if ((fds[1].revents & POLLIN) != 0) {
            std::uint64_t n = 0;
            [[maybe_unused]] const ssize_t r = ::read(wake, &n, sizeof n);
        }
        bool peersChanged = false;
        if (inotify >= 0 && (fds[2].revents & POLLIN) != 0) {
            // The events are drained without a look at what they say: one notice is enough for a
            // burst of file changes. The descriptor does not block, so the loop ends when the
            // queue is empty.
            while (::read(inotify, buf, sizeof buf) > 0) {
            }
            peersChanged = true;
        }
        {
            const std::lock_guard lock(mutex);
            // The socket is read before the children are asked, so that a link arriving in the
            // same round as its command's exit can take over the dial first. Tabt means that
            // messages were lost, and the state is then rebuilt from a full listing.
            if ((fds[0].revents & POLLIN) != 0 &&
                rtnl.Laes([this](const LinkNyt& n) { Receive(n); }) == Rtnetlink::Laest::Tabt) {
                Resync();
            }
            // Children before Sweep: a dial whose command has just failed is ended by the first
            // and removed by the second in the same round.
            Children();
            Sweep(NowMs());
            phonebookChanged = phonebookChanged || peersChanged;
        }
        Tell();
    }
}

// Takes stock of the links with initial set, so that only those already up become connections, and
// then clears it so that later ones count as arrived. The thread starts last, and not at all
// without an answering socket or an eventfd to wake it.
LinkDialupNetwork::LinkDialupNetwork(LinkOptions options) : d_(std::make_unique<Impl>(std::move(options))) {
    d_->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    d_->inotify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (d_->inotify >= 0 && ::inotify_add_watch(d_->inotify, d_->options.mapper.peers.c_str(),
                                                IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                                    IN_CLOSE_WRITE | IN_ATTRIB) < 0) {
        ::close(d_->inotify);
        d_->inotify = -1; // no peers folder: no notice
    }
    {
        const std::lock_guard lock(d_->mutex);
        d_->watching = d_->rtnl.Dump([this](const LinkNyt& n) { d_->Receive(n); });
        d_->initial = false;
        // What was there at the start is named at once and has its present state alone.
        for (Conn& c : d_->conns) {
            // Still unnamed here are links that Name would give more time for the pid file; at the
            // start there is no such wait, and the interface's name stands in.
            if (!c.named) {
                d_->Settle(c, PppLinkNavn(d_->options.mapper, c.ifname).value_or(c.ifname));
            }
            c.steps.clear();
            c.steps.push_back({c.state, 0, c.seenAt});
        }
        // Nobody has read an earlier state, so what the first listing found is no change to tell.
        d_->changed = false;
        d_->phonebookChanged = false;
    }
    if (d_->watching && d_->wake >= 0) {
        d_->thread = std::thread([this] { d_->Run(); });
    }
}

// stop is set before the write, so that the thread sees it when the eventfd wakes it from a poll
// that may have no time limit. After the join nobody else uses the state, and it is read without
// the mutex. Closing a pidfd does not end its process: a command still running goes on.
LinkDialupNetwork::~LinkDialupNetwork() {
    d_->stop = true;
    if (d_->wake >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t r = ::write(d_->wake, &one, sizeof one);
    }
    if (d_->thread.joinable()) {
        d_->thread.join();
    }
    for (Conn& c : d_->conns) {
        if (c.dial && c.dial->pidfd >= 0) {
            ::close(c.dial->pidfd);
        }
    }
    for (Barn& b : d_->hangUps) {
        if (b.pidfd >= 0) {
            ::close(b.pidfd);
        }
    }
    if (d_->inotify >= 0) {
        ::close(d_->inotify);
    }
    if (d_->wake >= 0) {
        ::close(d_->wake);
    }
}

bool LinkDialupNetwork::Watching() const {
    const std::lock_guard lock(d_->mutex);
    return d_->watching;
}

// The peers folder is read before the mutex is taken, so the thread does not wait for the disk.
// Names of seen links follow the peers and are left out when SameText finds them there already.
unsigned LinkDialupNetwork::EnumEntries(std::vector<std::string>& names) {
    if (!LaesPeers(d_->options.mapper.peers, names)) {
        return kRasErrCannotOpenPhonebook;
    }
    const std::lock_guard lock(d_->mutex);
    for (const std::string& s : d_->seen) {
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, s); })) {
            names.push_back(s);
        }
    }
    return kRasOk;
}

unsigned LinkDialupNetwork::EnumConnections(std::span<RasConnRecord> buffer, std::size_t& count) {
    if (const unsigned rc = CheckConnRecordSize(buffer); rc != kRasOk) {
        return rc;
    }
    const std::lock_guard lock(d_->mutex);
    if (!d_->watching) {
        return kLinkErrNoNetlink;
    }
    // One time for the whole listing, so that the linger limit is the same for each connection.
    const std::int64_t now = NowMs();
    return FillConnRecords(buffer, count, d_->conns, [&](const Conn& c) -> std::optional<RasConnFields> {
        if (!d_->Visible(c, now)) {
            return std::nullopt;
        }
        return RasConnFields{c.handle, c.name, "modem", c.ifname};
    });
}

// A handle from Dial answers from the start: first for the dial itself, then for the link that
// took the handle over in Adopt. The caller need not notice the change.
unsigned LinkDialupNetwork::GetConnectStatus(RasHandle conn, RasConnStatus& status) {
    if (const unsigned rc = CheckStatusSize(status); rc != kRasOk) {
        return rc;
    }
    const std::lock_guard lock(d_->mutex);
    const Conn* c = d_->Find(conn);
    // A dial still waiting for its link is on its way, though not listed yet.
    if (c == nullptr || (!d_->Visible(*c, NowMs()) && !(c->index == 0 && c->endedAt < 0))) {
        return kRasErrInvalidHandle;
    }
    status.rasconnstate = c->state;
    status.dwError = c->error;
    FillStatusDevice(status, "modem", c->ifname);
    return kRasOk;
}

unsigned LinkDialupNetwork::GetLinkBytes(RasHandle conn, RasLinkBytes& bytes) {
    bytes = {};
    std::string ifname;
    {
        const std::lock_guard lock(d_->mutex);
        const Conn* c = d_->Find(conn);
        if (c == nullptr || !d_->Visible(*c, NowMs())) {
            return kRasErrInvalidHandle;
        }
        // The name is copied because the Conn may be moved or dropped once the mutex is released,
        // and the counters are read without holding up the thread.
        ifname = c->ifname;
    }
    const std::optional<RasLinkBytes> b = LaesLinkTaellere(ifname);
    if (!b) {
        return kRasErrNotSupported;
    }
    bytes = *b;
    return kRasOk;
}

// Hands out the steps since the last call and empties the list, so a step is told once. Until here
// a step's ageMs holds the time it happened on the NowMs clock: one stored at 5000 and read at
// 5250 comes out as 250.
unsigned LinkDialupNetwork::GetConnectSteps(RasHandle conn, std::vector<RasStateStep>& steps) {
    const std::lock_guard lock(d_->mutex);
    Conn* c = d_->Find(conn);
    if (c == nullptr || !d_->Visible(*c, NowMs())) {
        return kRasErrInvalidHandle;
    }
    steps.clear();
    steps.swap(c->steps);
    const std::int64_t t = NowMs();
    for (RasStateStep& s : steps) {
        s.ageMs = std::max<std::int64_t>(0, t - s.ageMs);
    }
    // The list handed out is never empty and ends with the present state; with nothing new since
    // the last call it is that state alone, with age 0.
    if (steps.empty() || steps.back().state != c->state) {
        steps.push_back({c->state, c->error, 0});
    }
    return kRasOk;
}

void LinkDialupNetwork::SetPhonebookNotice(std::function<void()> notice) {
    const std::lock_guard lock(d_->mutex);
    d_->phonebookNotice = std::move(notice);
}

// Waits for a change notice that is running. After the return the old one is not called again, and
// what it refers to may be destroyed.
bool LinkDialupNetwork::SetChangeNotice(std::function<void()> notice) {
    const std::lock_guard lock(d_->noticeMutex);
    d_->changeNotice = std::move(notice);
    return true;
}

// Works in three parts: finds the peer, lists the dial under the mutex, and starts the command
// without it. On an error handle is 0 and no dial is left waiting. The outcome comes later through
// the notifier, from the adapter's thread.
unsigned LinkDialupNetwork::Dial(const RasDialParams& params, RasDialNotifier notifier, RasHandle& handle) {
    handle = 0;
    const std::string wanted = Trim(params.entryName);
    if (wanted.empty()) {
        return kRasErrInvalidParameter;
    }
    std::vector<std::string> peers;
    if (!LaesPeers(d_->options.mapper.peers, peers)) {
        return kRasErrCannotOpenPhonebook;
    }
    // The file's own name is what pon is given: only a peer of the folder is ever dialed.
    const auto exact = std::find(peers.begin(), peers.end(), wanted);
    // The exact spelling goes first, in case the folder has another file whose name SameText finds
    // equal.
    const auto peer = exact != peers.end() ? exact
                                           : std::find_if(peers.begin(), peers.end(),
                                                          [&](const auto& p) { return SameText(p, wanted); });
    if (peer == peers.end()) {
        return kRasErrEntryNotFound;
    }
    {
        const std::lock_guard lock(d_->mutex);
        const std::int64_t now = NowMs();
        for (Conn& c : d_->conns) {
            if (!SameText(c.name, *peer) || c.endedAt >= 0 || c.handle == 0) {
                continue;
            }
            if (c.index == 0 && c.dialEndedAt >= 0) {
                d_->EndDial(c, 0); // its pppd went on alone and was not heard of again: dialed anew
            } else if (d_->Visible(c, now) || c.index == 0) {
                // Either its command still runs or its link is listed; a second pppd for the same
                // peer is not started.
                return kRasErrPortAlreadyOpen;
            }
        }
        // Listed as a dial before pon runs: the link it brings up may come before Start returns.
        Conn c;
        // Both the caller and the list get the handle before the command runs; Adopt passes it on
        // to the link, which is how the dial is found again below.
        c.handle = handle = d_->NewHandle();
        c.name = *peer;
        c.named = true;
        c.seenAt = now;
        c.notifier = std::move(notifier);
        d_->conns.push_back(std::move(c));
    }
    std::optional<Barn> child = StartKommando(KommandoOrd(d_->options.opkald, *peer));
    {
        const std::lock_guard lock(d_->mutex);
        Conn* c = d_->Find(handle); // the dial, or the link that took it over meanwhile
        if (!child) {
            // When a link already took the dial over, it is left alone: it exists whatever became
            // of this command.
            if (c != nullptr && c->index == 0) {
                *c = Conn{};
                c->endedAt = NowMs(); // gone at the next sweep, never told
            }
            handle = 0;
            return kLinkErrDialCommand;
        }
        if (c != nullptr) {
            c->dial = child;
        } else {
            d_->hangUps.push_back(*child); // to be reaped
        }
    }
    // The thread may be asleep on a list without the new child's pidfd; this makes it build the
    // list again.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t r = ::write(d_->wake, &one, sizeof one);
    return kRasOk;
}

// Starts the command and returns without waiting for the line to drop; the link's end comes
// through the socket. A connection that has ended but is still listed needs nothing more and gives
// kRasOk.
unsigned LinkDialupNetwork::HangUp(RasHandle conn) {
    std::string name;
    {
        const std::lock_guard lock(d_->mutex);
        Conn* c = d_->Find(conn);
        if (c == nullptr || (!d_->Visible(*c, NowMs()) && !(c->index == 0 && c->endedAt < 0))) {
            return kRasErrInvalidHandle;
        }
        if (c->endedAt >= 0) {
            return kRasOk;
        }
        std::vector<std::string> peers;
        LaesPeers(d_->options.mapper.peers, peers);
        const auto peer = std::find(peers.begin(), peers.end(), c->name);
        // A link named after its interface, or whose peer file is gone, has no name the command
        // could be given.
        if (peer == peers.end()) {
            return kLinkErrCannotHangUp;
        }
        name = *peer;
        // Set before the command starts, because pppd may end before StartKommando returns, and
        // Children must then read its exit status as a wanted end.
        c->hungUp = true;
    }
    std::optional<Barn> child = StartKommando(KommandoOrd(d_->options.afbryd, name));
    const std::lock_guard lock(d_->mutex);
    // Found again by handle: while the mutex was free, Sweep may have rebuilt conns, and the
    // earlier pointer would not hold.
    Conn* c = d_->Find(conn);
    if (!child) {
        if (c != nullptr) {
            // Nobody hangs up after all, so a later exit of pppd is judged by its status again.
            c->hungUp = false;
        }
        return kLinkErrHangUpCommand;
    }
    d_->hangUps.push_back(*child);
    if (c != nullptr && c->index == 0) {
        // Without an interface no netlink message would ever end it. Sweep then hands a dial
        // command that still runs to hangUps for reaping.
        d_->EndDial(*c, 0); // no link yet: the dial is over
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t r = ::write(d_->wake, &one, sizeof one);
    return kRasOk;
}

std::string LinkDialupNetwork::ErrorText(unsigned error) {
    return LinkErrorText(error);
}

unsigned LinkDialupNetwork::CreateEntry(bool& changed, std::string& createdName) {
    changed = false;
    createdName.clear();
    return kLinkErrEntriesAreFiles;
}

unsigned LinkDialupNetwork::EditEntry(const std::string& /*name*/, bool& changed) {
    changed = false;
    return kLinkErrEntriesAreFiles;
}

// Peers are refused. A seen name is dropped even while its link is up; it returns when a new
// connection is named, since only Settle adds to seen.
unsigned LinkDialupNetwork::DeleteEntry(const std::string& name) {
    std::vector<std::string> peers;
    LaesPeers(d_->options.mapper.peers, peers);
    if (std::any_of(peers.begin(), peers.end(), [&](const std::string& p) { return SameText(p, name); })) {
        return kLinkErrEntriesAreFiles;
    }
    // A link seen in this run is forgotten until it comes again.
    const std::lock_guard lock(d_->mutex);
    const auto before = d_->seen.size();
    std::erase_if(d_->seen, [&](const std::string& s) { return SameText(s, name); });
    return d_->seen.size() < before ? kRasOk : kRasErrEntryNotFound;
}

// The kernel's array ends with an entry of index 0, and the search stops at the first match. When
// the array cannot be had, the answer is false.
bool MatchendeLinkFindes(const std::vector<std::string>& moenstre) {
    struct if_nameindex* all = ::if_nameindex();
    if (all == nullptr) {
        return false;
    }
    bool found = false;
    for (const struct if_nameindex* i = all; i->if_index != 0 && !found; ++i) {
        found = Matcher(moenstre, i->if_name);
    }
    ::if_freenameindex(all);
    return found;
}

} // namespace km::platform::link
