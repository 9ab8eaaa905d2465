#pragma once

// The dial-up network of a machine without NetworkManager: the kernel's network links, watched on its
// routing netlink socket, and pppd's peers.
//
// A connection is an interface whose name matches one of the patterns (ppp*, wwan*), from the moment it
// appears (dialing) through up with an address (connected) to down or removed (disconnected). pppd makes
// its interface only once the modem has connected, so the calls have no receiver-lifted phase. A
// connection's entry name is pppd's name for the link (see PppLinkNavn), else the interface's name.
//
// The phonebook is the readable peers in the peers folder, followed by the names of the links seen in this
// run that are no peers. Dial runs the dial command (pon) for a peer, HangUp the hang-up command (poff),
// both without a shell. A dial's own connection appears with its link; a dial command that fails first
// reports pppd's exit status through the notifier, and a dial that never brings a link up is never listed.
//
// A thread of the adapter reads the socket and keeps what it learns; the port's calls are served from that
// and never wait for the kernel.

#include <memory>
#include <string>
#include <vector>

#include "metering/DialupNetwork.h"
#include "platform/link/PppFiler.h"

namespace km::platform::link {

struct LinkOptions {
    std::vector<std::string> moenstre{"ppp*", "wwan*"};
    PppMapper mapper;
    std::string opkald = "pon %s";  // the dial command; "%s" is the peer (last when missing)
    std::string afbryd = "poff %s"; // the hang-up command
    int lingerMs = 1000;            // an ended connection stays listed as disconnected this long
    int navnVentMs = 300;           // a new interface waits at most this long for pppd's pid file to name it
    int linkVentMs = 120000;        // after a dial command that ended well, the longest wait for its link
};

class LinkDialupNetwork : public DialupNetwork {
public:
    explicit LinkDialupNetwork(LinkOptions options = {});
    ~LinkDialupNetwork() override;
    LinkDialupNetwork(const LinkDialupNetwork&) = delete;
    LinkDialupNetwork& operator=(const LinkDialupNetwork&) = delete;

    unsigned EnumEntries(std::vector<std::string>& names) override;
    unsigned EnumConnections(std::span<RasConnRecord> buffer, std::size_t& count) override;
    unsigned GetConnectStatus(RasHandle conn, RasConnStatus& status) override;
    // A link that appeared while watched starts at RASCS_ConnectDevice even when it was up by the time
    // it was read; one found at the start has its present state alone.
    unsigned GetConnectSteps(RasHandle conn, std::vector<RasStateStep>& steps) override;
    // The interface's counters in /sys/class/net.
    unsigned GetLinkBytes(RasHandle conn, RasLinkBytes& bytes) override;
    // pppd makes its interface once the modem has connected: charged from then.
    ChargeStart ChargedFrom() const override { return ChargeStart::FirstState; }
    void SetPhonebookNotice(std::function<void()> notice) override;
    bool SetChangeNotice(std::function<void()> notice) override;
    unsigned Dial(const RasDialParams& params, RasDialNotifier notifier, RasHandle& handle) override;
    unsigned HangUp(RasHandle conn) override;
    std::string ErrorText(unsigned error) override;
    // Peers are files that pppd reads: they are made, edited and removed there (kLinkErrEntriesAreFiles).
    unsigned CreateEntry(bool& changed, std::string& createdName) override;
    unsigned EditEntry(const std::string& name, bool& changed) override;
    // A link seen in this run that is no peer is forgotten (it is listed again when it comes back).
    unsigned DeleteEntry(const std::string& name) override;

    // The kernel's socket is open and answered.
    bool Watching() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d_;
};

// An interface whose name matches one of the patterns exists now.
bool MatchendeLinkFindes(const std::vector<std::string>& moenstre);

} // namespace km::platform::link
