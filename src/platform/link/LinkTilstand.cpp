/*
 * Turns link and address messages, ended commands and passing time into connections and their
 * states. Receive keeps the interfaces and lets Update derive a connection's state; Step records
 * it and queues the notifier's call. A dial is a Conn with index 0 until a link of the same name
 * takes it over in Adopt. Children and Sweep handle what no message tells, and NextWakeMs says
 * when they are due. The caller holds the state mutex and runs the queued calls after releasing
 * it.
 */
#include "platform/link/LinkTilstand.h"

#include <net/if.h>

#include <algorithm>
#include <chrono>

#include "common/Text.h"
#include "platform/link/PppFejl.h"
#include "platform/link/PppFiler.h"

namespace km::platform::link {

namespace {

constexpr int kNavnForsoegMs = 20;  // how often an unnamed link asks pppd's files again
constexpr int kBarnForsoegMs = 100; // how often a child without a pidfd is asked whether it ended
constexpr std::size_t kMaxSteps = 64;

} // namespace

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Skips 0, which stands for no handle: after 0xFFFFFFFF comes 1.
RasHandle LinkTilstand::NewHandle() {
    const RasHandle h = nextHandle;
    nextHandle = nextHandle == 0xFFFFFFFFu ? 1 : nextHandle + 1;
    return h;
}

Conn* LinkTilstand::Find(RasHandle h) {
    for (Conn& c : conns) {
        if (c.handle == h) {
            return &c;
        }
    }
    return nullptr;
}

// Ended connections are passed over, since one may linger under an index that a new link has
// again.
Conn* LinkTilstand::Active(int index) {
    for (Conn& c : conns) {
        if (c.index == index && c.endedAt < 0) {
            return &c;
        }
    }
    return nullptr;
}

bool LinkTilstand::Visible(const Conn& c, std::int64_t now) const {
    return c.index != 0 && c.named && (c.endedAt < 0 || now - c.endedAt < options.lingerMs);
}

void LinkTilstand::Step(Conn& c, std::uint32_t state, std::uint32_t error) {
    if (c.stepped && c.state == state) {
        return;
    }
    const std::int64_t now = NowMs();
    // A link first read when already up with an address still gets its dialing step, dated seenAt:
    // ConnectDevice, then Connected.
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

void LinkTilstand::Notify(Conn& c) {
    // Waits for the name, because a link gets its notifier from the dial only when named. State
    // and error are copied into the call, as the Conn may be gone when it runs.
    if (c.notifier && c.named && c.notifiedState != c.state) {
        c.notifiedState = c.state;
        notifications.push_back([n = c.notifier, s = c.state, e = c.error] { n(s, e); });
    }
}

void LinkTilstand::End(Conn& c, std::uint32_t error) {
    if (c.endedAt >= 0) {
        return;
    }
    c.endedAt = NowMs();
    Step(c, RASCS_Disconnected, error);
}

void LinkTilstand::Update(Conn& c) {
    const auto it = ifaces.find(c.index);
    if (it == ifaces.end() || !Matcher(options.moenstre, it->second.name)) {
        End(c);
        return;
    }
    const bool up = (it->second.flags & IFF_UP) != 0;
    // A new interface is down before it is first up, so down ends the connection only after it has
    // been up.
    c.wasUp = c.wasUp || up;
    if (c.wasUp && !up) {
        End(c);
    } else if (up && !it->second.addresses.empty()) {
        Step(c, RASCS_Connected);
    } else if (c.state != RASCS_Connected) {
        // A connected link that loses its address while up stays connected.
        Step(c, RASCS_ConnectDevice);
    }
    if (!c.named) {
        Name(c);
    }
}

void LinkTilstand::Name(Conn& c) {
    std::optional<std::string> name = PppLinkNavn(options.mapper, c.ifname);
    // With the default 300 ms, a link seen at 1000 may wait for its pid file until 1299; from
    // 1300, or once it is connected or ended, the interface's name will do.
    if (!name && c.state == RASCS_ConnectDevice && NowMs() - c.seenAt < options.navnVentMs) {
        return;
    }
    Settle(c, name.value_or(c.ifname));
}

void LinkTilstand::Settle(Conn& c, std::string name) {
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

// Joins a waiting dial to its link. The emptied dial no longer holds the child, so it is not
// reaped twice, and the next sweep drops it. Notify then tells the state the link reached before
// it had the notifier.
void LinkTilstand::Adopt(Conn& link) {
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

void LinkTilstand::Receive(const LinkNyt& n) {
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

void LinkTilstand::OnLink(const LinkNyt& n) {
    // Asked before the next line, which creates the entry.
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

void LinkTilstand::NewConn(int index, bool arrived) {
    Conn c;
    c.handle = NewHandle();
    c.index = index;
    c.ifname = ifaces[index].name;
    c.arrived = arrived;
    c.seenAt = NowMs();
    conns.push_back(std::move(c));
    // Update works on the stored Conn, not the moved one. The push may move the others, so no
    // reference to a Conn may be kept across this call.
    Update(conns.back());
}

void LinkTilstand::Sweep(std::int64_t now) {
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
    // An ended link stays for lingerMs; an ended dial, which was never listed, goes at once.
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

// Queues its own call instead of using Step: a dial without a link has no steps to record.
void LinkTilstand::EndDial(Conn& c, unsigned error) {
    c.endedAt = NowMs();
    c.state = RASCS_Disconnected;
    if (c.notifier) {
        notifications.push_back([n = c.notifier, error] { n(RASCS_Disconnected, error); });
    }
}

void LinkTilstand::Children() {
    for (Conn& c : conns) {
        if (!c.dial || c.dial->pid <= 0) {
            continue;
        }
        const std::optional<int> status = KommandoEndt(*c.dial);
        if (!status) {
            continue;
        }
        // Marks the child as reaped, so that its process id is not asked about again.
        c.dial->pid = -1;
        const unsigned error = c.hungUp ? 0 : PppdFejl(*status);
        if (c.index == 0 && c.endedAt < 0) {
            if (error != 0 || c.hungUp) {
                EndDial(c, error);
            } else {
                // The command ended well, so pppd may have gone on by itself: the wait of
                // linkVentMs for its link starts now.
                c.dialEndedAt = NowMs();
            }
        } else if (error != 0 && error != PppdFejl(kPppdStoppet) && c.notifier) {
            // pppd ended the call (it did not detach): its reason for the status row. Stopped by a signal
            // is how poff, or another program, hangs up: no failure.
            notifications.push_back([n = c.notifier, error] { n(RASCS_Disconnected, error); });
        }
    }
    std::erase_if(hangUps, [](Barn& b) { return b.pid <= 0 || KommandoEndt(b).has_value(); });
}

int LinkTilstand::NextWakeMs(std::int64_t now) const {
    std::int64_t wait = -1;
    const auto sooner = [&](std::int64_t ms) { wait = wait < 0 ? ms : std::min(wait, ms); };
    for (const Conn& c : conns) {
        if (c.index != 0 && !c.named && c.endedAt < 0) {
            sooner(kNavnForsoegMs);
        }
        if (c.endedAt >= 0 && c.index != 0) {
            // Ended 400 ms ago with a linger of 1000 gives 600. At least 1, since poll would take
            // a negative rest as no limit.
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
    // With nothing to wait for, the -1 passes through min unchanged.
    return static_cast<int>(std::min<std::int64_t>(wait, 60000));
}

} // namespace km::platform::link
