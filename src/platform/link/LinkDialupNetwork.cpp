#include "platform/link/LinkDialupNetwork.h"

#include "platform/posix/LinkTaellere.h"

#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "app/RasRecords.h"
#include "common/Text.h"
#include "platform/link/PppFejl.h"
#include "platform/link/Rtnetlink.h"

namespace km::platform::link {

namespace {

constexpr int kNavnForsoegMs = 20;  // how often an unnamed link asks pppd's files again
constexpr int kBarnForsoegMs = 100; // how often a child without a pidfd is asked whether it ended
constexpr std::size_t kMaxSteps = 64;

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A started child and the descriptor that becomes readable when it ends (-1: none; it is asked instead).
struct Barn {
    pid_t pid = -1;
    int pidfd = -1;
};

// Starts words[0] from the path with the rest as arguments; no shell, standard input from /dev/null.
std::optional<Barn> Start(const std::vector<std::string>& words) {
    if (words.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& w : copy) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    Barn b;
    const int rc = ::posix_spawnp(&b.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return std::nullopt;
    }
    // The system call itself: this C library's header for it lacks C linkage.
    b.pidfd = static_cast<int>(::syscall(SYS_pidfd_open, b.pid, 0));
    return b;
}

// The child's exit status once it has ended (a signal reads as pppd's status 5); nothing while it runs.
std::optional<int> Endt(Barn& b) {
    int status = 0;
    pid_t r = 0;
    while ((r = ::waitpid(b.pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (r == 0) {
        return std::nullopt;
    }
    if (b.pidfd >= 0) {
        ::close(b.pidfd);
        b.pidfd = -1;
    }
    if (r < 0) {
        return 0; // reaped elsewhere: nothing to tell
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 5;
}

struct Iface {
    std::string name;
    unsigned flags = 0;
    std::set<std::string> addresses;
};

struct Conn {
    RasHandle handle = 0;
    int index = 0; // the interface; 0 for a dial whose link has not come yet
    std::string ifname;
    std::string name; // the entry
    bool named = false;
    bool arrived = false; // appeared while watched: its history starts at RASCS_ConnectDevice
    bool wasUp = false;
    std::uint32_t state = RASCS_ConnectDevice;
    std::uint32_t error = 0;
    std::int64_t seenAt = 0;
    std::int64_t endedAt = -1;       // -1 while it lasts
    std::vector<RasStateStep> steps; // not yet taken by the tracer; ageMs holds NowMs then
    bool stepped = false;
    // Its dial, when this program dialed it.
    std::optional<Barn> dial;
    std::int64_t dialEndedAt = -1; // the dial command ended well at
    bool hungUp = false;
    RasDialNotifier notifier;
    std::uint32_t notifiedState = 0xFFFFFFFFu;
};

} // namespace

struct LinkDialupNetwork::Impl {
    LinkOptions options;
    Rtnetlink rtnl;
    bool watching = false;
    int wake = -1;
    int inotify = -1;

    mutable std::mutex mutex;
    std::map<int, Iface> ifaces;
    std::vector<Conn> conns;
    std::vector<std::string> seen; // names of links that are no peers, in the order first seen
    std::vector<Barn> hangUps;     // hang-up commands still to be reaped
    RasHandle nextHandle = 1;
    bool initial = true;
    bool changed = false;
    bool phonebookChanged = false;
    std::function<void()> phonebookNotice;
    std::mutex noticeMutex; // held while changeNotice runs
    std::function<void()> changeNotice;
    std::vector<std::function<void()>> notifications; // dial notifiers to call after the lock
    std::atomic<bool> stop = false;
    std::thread thread;

    explicit Impl(LinkOptions o) : options(std::move(o)) {}

    RasHandle NewHandle() {
        const RasHandle h = nextHandle;
        nextHandle = nextHandle == 0xFFFFFFFFu ? 1 : nextHandle + 1;
        return h;
    }
    Conn* Find(RasHandle h) {
        for (Conn& c : conns) {
            if (c.handle == h) {
                return &c;
            }
        }
        return nullptr;
    }
    Conn* Active(int index) {
        for (Conn& c : conns) {
            if (c.index == index && c.endedAt < 0) {
                return &c;
            }
        }
        return nullptr;
    }
    bool Visible(const Conn& c, std::int64_t now) const {
        return c.index != 0 && c.named && (c.endedAt < 0 || now - c.endedAt < options.lingerMs);
    }

    void Step(Conn& c, std::uint32_t state, std::uint32_t error = 0) {
        if (c.stepped && c.state == state) {
            return;
        }
        const std::int64_t now = NowMs();
        if (!c.stepped && c.arrived && state != RASCS_ConnectDevice) {
            c.steps.push_back({RASCS_ConnectDevice, 0, c.seenAt});
        }
        c.stepped = true;
        c.state = state;
        c.error = error;
        c.steps.push_back({state, error, now});
        if (c.steps.size() > kMaxSteps) {
            c.steps.erase(c.steps.begin());
        }
        changed = true;
        Notify(c);
    }
    void Notify(Conn& c) {
        if (c.notifier && c.named && c.notifiedState != c.state) {
            c.notifiedState = c.state;
            notifications.push_back([n = c.notifier, s = c.state, e = c.error] { n(s, e); });
        }
    }
    void End(Conn& c, std::uint32_t error = 0) {
        if (c.endedAt >= 0) {
            return;
        }
        c.endedAt = NowMs();
        Step(c, RASCS_Disconnected, error);
    }

    // The state the interface gives its connection now.
    void Update(Conn& c) {
        const auto it = ifaces.find(c.index);
        if (it == ifaces.end() || !Matcher(options.moenstre, it->second.name)) {
            End(c);
            return;
        }
        const bool up = (it->second.flags & IFF_UP) != 0;
        c.wasUp = c.wasUp || up;
        if (c.wasUp && !up) {
            End(c);
        } else if (up && !it->second.addresses.empty()) {
            Step(c, RASCS_Connected);
        } else if (c.state != RASCS_Connected) {
            Step(c, RASCS_ConnectDevice);
        }
        if (!c.named) {
            Name(c);
        }
    }

    // Names a new link from pppd's files; waits a little for them while it is only dialing.
    void Name(Conn& c) {
        std::optional<std::string> name = PppLinkNavn(options.mapper, c.ifname);
        if (!name && c.state == RASCS_ConnectDevice && NowMs() - c.seenAt < options.navnVentMs) {
            return;
        }
        Settle(c, name.value_or(c.ifname));
    }

    void Settle(Conn& c, std::string name) {
        c.name = std::move(name);
        c.named = true;
        changed = true;
        Adopt(c);
        std::vector<std::string> peers;
        LaesPeers(options.mapper.peers, peers);
        const auto same = [&](const std::string& n) { return SameText(n, c.name); };
        if (std::none_of(peers.begin(), peers.end(), same) && std::none_of(seen.begin(), seen.end(), same)) {
            seen.push_back(c.name);
            phonebookChanged = true;
        }
    }

    // The link of a dial of this program takes over the dial's handle and notifier; the dial's own entry,
    // never listed, is left without a handle for Sweep to remove.
    void Adopt(Conn& link) {
        for (Conn& d : conns) {
            if (d.index == 0 && d.endedAt < 0 && d.handle != 0 && SameText(d.name, link.name)) {
                link.handle = d.handle;
                link.dial = d.dial;
                link.dialEndedAt = d.dialEndedAt;
                link.hungUp = d.hungUp;
                link.notifier = std::move(d.notifier);
                d = Conn{};
                d.endedAt = NowMs();
                Notify(link);
                return;
            }
        }
    }

    void Receive(const LinkNyt& n) {
        switch (n.art) {
        case LinkNyt::Art::Link:
            OnLink(n);
            break;
        case LinkNyt::Art::LinkVaek:
            if (Conn* c = Active(n.index)) {
                End(*c);
            }
            ifaces.erase(n.index);
            break;
        case LinkNyt::Art::Adresse:
        case LinkNyt::Art::AdresseVaek:
            if (const auto it = ifaces.find(n.index); it != ifaces.end()) {
                if (n.art == LinkNyt::Art::Adresse) {
                    it->second.addresses.insert(n.adresse);
                } else {
                    it->second.addresses.erase(n.adresse);
                }
                if (Conn* c = Active(n.index)) {
                    Update(*c);
                }
            }
            break;
        }
    }

    void OnLink(const LinkNyt& n) {
        const bool known = ifaces.count(n.index) != 0;
        Iface& i = ifaces[n.index];
        i.name = n.navn;
        i.flags = n.flags;
        if (Conn* c = Active(n.index)) {
            c->ifname = n.navn;
            Update(*c);
            return;
        }
        if (!Matcher(options.moenstre, n.navn)) {
            return;
        }
        const bool up = (n.flags & IFF_UP) != 0;
        // At the start only what is up is a connection; later every new link, and a known one that goes up.
        if (initial ? up : (!known || up)) {
            NewConn(n.index, !initial);
        }
    }

    void NewConn(int index, bool arrived) {
        Conn c;
        c.handle = NewHandle();
        c.index = index;
        c.ifname = ifaces[index].name;
        c.arrived = arrived;
        c.seenAt = NowMs();
        conns.push_back(std::move(c));
        Update(conns.back());
    }

    void Sweep(std::int64_t now) {
        for (Conn& c : conns) {
            if (c.index != 0 && !c.named && c.endedAt < 0) {
                Name(c);
            }
        }
        for (Conn& c : conns) {
            if (c.index == 0 && c.endedAt < 0 && c.dialEndedAt >= 0 &&
                now - c.dialEndedAt >= options.linkVentMs) {
                EndDial(c, kLinkErrNoLink);
            }
        }
        const std::size_t before = conns.size();
        std::vector<Conn> kept;
        for (Conn& c : conns) {
            if (c.endedAt < 0 || (c.index != 0 && now - c.endedAt < options.lingerMs)) {
                kept.push_back(std::move(c));
            } else if (c.dial && c.dial->pid > 0) {
                hangUps.push_back(*c.dial); // still to be reaped
            }
        }
        conns = std::move(kept);
        changed = changed || conns.size() != before;
    }

    // A dial that never brought its link up ends here; it was never listed, so it is never charged.
    void EndDial(Conn& c, unsigned error) {
        c.endedAt = NowMs();
        c.state = RASCS_Disconnected;
        if (c.notifier) {
            notifications.push_back([n = c.notifier, error] { n(RASCS_Disconnected, error); });
        }
    }

    void Children() {
        for (Conn& c : conns) {
            if (!c.dial || c.dial->pid <= 0) {
                continue;
            }
            const std::optional<int> status = Endt(*c.dial);
            if (!status) {
                continue;
            }
            c.dial->pid = -1;
            const unsigned error = c.hungUp ? 0 : PppdFejl(*status);
            if (c.index == 0 && c.endedAt < 0) {
                if (error != 0 || c.hungUp) {
                    EndDial(c, error);
                } else {
                    c.dialEndedAt = NowMs();
                }
            } else if (error != 0 && c.notifier) {
                // pppd ended the call (it did not detach): its reason for the status row.
                notifications.push_back([n = c.notifier, error] { n(RASCS_Disconnected, error); });
            }
        }
        std::erase_if(hangUps, [](Barn& b) { return b.pid <= 0 || Endt(b).has_value(); });
    }

    int NextWakeMs(std::int64_t now) const {
        std::int64_t wait = -1;
        const auto sooner = [&](std::int64_t ms) { wait = wait < 0 ? ms : std::min(wait, ms); };
        for (const Conn& c : conns) {
            if (c.index != 0 && !c.named && c.endedAt < 0) {
                sooner(kNavnForsoegMs);
            }
            if (c.endedAt >= 0 && c.index != 0) {
                sooner(std::max<std::int64_t>(1, options.lingerMs - (now - c.endedAt)));
            }
            if (c.index == 0 && c.dialEndedAt >= 0 && c.endedAt < 0) {
                sooner(std::max<std::int64_t>(1, options.linkVentMs - (now - c.dialEndedAt)));
            }
            if (c.dial && c.dial->pid > 0 && c.dial->pidfd < 0) {
                sooner(kBarnForsoegMs);
            }
        }
        for (const Barn& b : hangUps) {
            if (b.pidfd < 0) {
                sooner(kBarnForsoegMs);
            }
        }
        return static_cast<int>(std::min<std::int64_t>(wait, 60000));
    }

    void Run();
    void Resync();
    void Tell();
};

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
    if (!ok) {
        return;
    }
    for (auto it = ifaces.begin(); it != ifaces.end();) {
        if (listed.count(it->first) == 0) {
            if (Conn* c = Active(it->first)) {
                End(*c);
            }
            it = ifaces.erase(it);
        } else {
            ++it;
        }
    }
}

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
        fds.push_back({rtnl.Fd(), POLLIN, 0});
        fds.push_back({wake, POLLIN, 0});
        if (inotify >= 0) {
            fds.push_back({inotify, POLLIN, 0});
        }
        {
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
            timeout = NextWakeMs(NowMs());
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
            break;
        }
        if (stop) {
            break;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            std::uint64_t n = 0;
            [[maybe_unused]] const ssize_t r = ::read(wake, &n, sizeof n);
        }
        bool peersChanged = false;
        if (inotify >= 0 && (fds[2].revents & POLLIN) != 0) {
            while (::read(inotify, buf, sizeof buf) > 0) {
            }
            peersChanged = true;
        }
        {
            const std::lock_guard lock(mutex);
            if ((fds[0].revents & POLLIN) != 0 &&
                rtnl.Laes([this](const LinkNyt& n) { Receive(n); }) == Rtnetlink::Laest::Tabt) {
                Resync();
            }
            Children();
            Sweep(NowMs());
            phonebookChanged = phonebookChanged || peersChanged;
        }
        Tell();
    }
}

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
            if (!c.named) {
                d_->Settle(c, PppLinkNavn(d_->options.mapper, c.ifname).value_or(c.ifname));
            }
            c.steps.clear();
            c.steps.push_back({c.state, 0, c.seenAt});
        }
        d_->changed = false;
        d_->phonebookChanged = false;
    }
    if (d_->watching && d_->wake >= 0) {
        d_->thread = std::thread([this] { d_->Run(); });
    }
}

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
    const std::int64_t now = NowMs();
    return FillConnRecords(buffer, count, d_->conns, [&](const Conn& c) -> std::optional<RasConnFields> {
        if (!d_->Visible(c, now)) {
            return std::nullopt;
        }
        return RasConnFields{c.handle, c.name, "modem", c.ifname};
    });
}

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
        ifname = c->ifname;
    }
    const std::optional<RasLinkBytes> b = LaesLinkTaellere(ifname);
    if (!b) {
        return kRasErrNotSupported;
    }
    bytes = *b;
    return kRasOk;
}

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
    if (steps.empty() || steps.back().state != c->state) {
        steps.push_back({c->state, c->error, 0});
    }
    return kRasOk;
}

void LinkDialupNetwork::SetPhonebookNotice(std::function<void()> notice) {
    const std::lock_guard lock(d_->mutex);
    d_->phonebookNotice = std::move(notice);
}

bool LinkDialupNetwork::SetChangeNotice(std::function<void()> notice) {
    const std::lock_guard lock(d_->noticeMutex);
    d_->changeNotice = std::move(notice);
    return true;
}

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
                return kRasErrPortAlreadyOpen;
            }
        }
    }
    std::optional<Barn> child = Start(KommandoOrd(d_->options.opkald, *peer));
    if (!child) {
        return kLinkErrDialCommand;
    }
    {
        const std::lock_guard lock(d_->mutex);
        Conn c;
        c.handle = handle = d_->NewHandle();
        c.name = *peer;
        c.named = true;
        c.seenAt = NowMs();
        c.dial = child;
        c.notifier = std::move(notifier);
        d_->conns.push_back(std::move(c));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t r = ::write(d_->wake, &one, sizeof one);
    return kRasOk;
}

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
        if (peer == peers.end()) {
            return kLinkErrCannotHangUp;
        }
        name = *peer;
        c->hungUp = true;
    }
    std::optional<Barn> child = Start(KommandoOrd(d_->options.afbryd, name));
    const std::lock_guard lock(d_->mutex);
    Conn* c = d_->Find(conn);
    if (!child) {
        if (c != nullptr) {
            c->hungUp = false;
        }
        return kLinkErrHangUpCommand;
    }
    d_->hangUps.push_back(*child);
    if (c != nullptr && c->index == 0) {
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

unsigned LinkDialupNetwork::DeleteEntry(const std::string& /*name*/) {
    return kLinkErrEntriesAreFiles;
}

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
