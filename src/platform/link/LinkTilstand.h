#pragma once

// What the link network knows: the kernel's interfaces, the connections made of them and the dials of this
// program, kept by the adapter's thread from the kernel's messages and the ends of its children, and read
// by the port's calls. Not locked itself: its owner holds a lock around every use.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "metering/DialupNetwork.h"
#include "platform/link/LinkBoern.h"
#include "platform/link/LinkDialupNetwork.h"
#include "platform/link/Rtnetlink.h"

namespace km::platform::link {

std::int64_t NowMs();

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

struct LinkTilstand {
    explicit LinkTilstand(LinkOptions o) : options(std::move(o)) {}

    LinkOptions options;
    std::map<int, Iface> ifaces;
    std::vector<Conn> conns;
    std::vector<std::string> seen; // names of links that are no peers, in the order first seen
    std::vector<Barn> hangUps;     // hang-up commands still to be reaped
    RasHandle nextHandle = 1;
    bool initial = true; // the first dump: what is up was there before the program
    bool changed = false;
    bool phonebookChanged = false;
    std::vector<std::function<void()>> notifications; // dial notifiers to call after the lock

    RasHandle NewHandle();
    Conn* Find(RasHandle h);
    Conn* Active(int index);
    bool Visible(const Conn& c, std::int64_t now) const;
    void Step(Conn& c, std::uint32_t state, std::uint32_t error = 0);
    void Notify(Conn& c);
    void End(Conn& c, std::uint32_t error = 0);
    // The state the interface gives its connection now.
    void Update(Conn& c);
    // Names a new link from pppd's files; waits a little for them while it is only dialing.
    void Name(Conn& c);
    void Settle(Conn& c, std::string name);
    // The link of a dial of this program takes over the dial's handle and notifier; the dial's own entry,
    // never listed, is left without a handle for Sweep to remove.
    void Adopt(Conn& link);
    void Receive(const LinkNyt& n);
    void OnLink(const LinkNyt& n);
    void NewConn(int index, bool arrived);
    void Sweep(std::int64_t now);
    // A dial that never brought its link up ends here; it was never listed, so it is never charged.
    void EndDial(Conn& c, unsigned error);
    void Children();
    int NextWakeMs(std::int64_t now) const;
};

} // namespace km::platform::link
