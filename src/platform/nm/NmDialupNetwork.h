#pragma once

// The dial-up network of a Linux desktop: NetworkManager over D-Bus. Phonebook entries are its
// dial-up-like connection profiles (mobile broadband, PPPoE, ADSL, Bluetooth DUN, and any profile marked
// metered); connections are its active connections of those profiles, whoever activated them.
//
// A thread of the adapter keeps a cache up to date from NetworkManager's signals; the port's enumeration
// and status calls are served from that cache and never touch D-Bus, so the tracer's poll stays cheap.
// Dialing, hanging up and deleting call NetworkManager (each call with a timeout). NetworkManager's own
// secret agent asks for passwords; the user name and password given to Dial are not passed on.
// Creating and editing entries run the desktop's connection editor.

#include <memory>
#include <string>

#include "metering/DialupNetwork.h"

namespace km::platform::nm {

struct NmOptions {
    std::string busAddress;   // empty: the system bus; otherwise a bus address (tests, debugging)
    int callTimeoutMs = 1000; // every D-Bus call that something waits for
    int dialWaitMs = 2000;    // Dial waits this long for NetworkManager to accept or refuse
    int lingerMs = 1000;      // a connection that went down stays listed as disconnected this long
    // A connection up when NetworkManager went away waits this long, once it is back, to be shown active
    // again (a modem comes back when ModemManager has found it); else it ended when NetworkManager went.
    int resumeWaitMs = 10000;
    std::string editor = "nm-connection-editor";
};

class NmDialupNetwork : public DialupNetwork {
public:
    explicit NmDialupNetwork(NmOptions options = {});
    ~NmDialupNetwork() override;
    NmDialupNetwork(const NmDialupNetwork&) = delete;
    NmDialupNetwork& operator=(const NmDialupNetwork&) = delete;

    unsigned EnumEntries(std::vector<std::string>& names) override;
    unsigned EnumConnections(std::span<RasConnRecord> buffer, std::size_t& count) override;
    unsigned GetConnectStatus(RasHandle conn, RasConnStatus& status) override;
    // The states an active connection went through, as NetworkManager's signals told them; one that came
    // up while the adapter watched starts at RASCS_OpenPort even when it was first seen already up.
    unsigned GetConnectSteps(RasHandle conn, std::vector<RasStateStep>& steps) override;
    // The device's statistics (RxBytes, TxBytes), refreshed every second while metered; where
    // NetworkManager refreshes none, the kernel's counters of the device's interface.
    unsigned GetLinkBytes(RasHandle conn, RasLinkBytes& bytes) override;
    void MeterLinkBytes(RasHandle conn, bool metered) override;
    // Charged from the activated connection: a profile that fails before it costs nothing.
    ChargeStart ChargedFrom() const override;
    void SetPhonebookNotice(std::function<void()> notice) override;
    bool SetChangeNotice(std::function<void()> notice) override;
    unsigned Dial(const RasDialParams& params, RasDialNotifier notifier, RasHandle& handle) override;
    unsigned HangUp(RasHandle conn) override;
    std::string ErrorText(unsigned error) override;
    // changed: the editor ran and ended normally (it does not tell whether the user saved); createdName: a
    // dial-up profile that was not there before.
    unsigned CreateEntry(bool& changed, std::string& createdName) override;
    unsigned EditEntry(const std::string& name, bool& changed) override;
    unsigned DeleteEntry(const std::string& name) override;

    // NetworkManager runs on the bus and answered.
    bool Reachable();
    // The number of dial-up profiles it has.
    std::size_t EntryCount();

private:
    unsigned RunEditor(const std::vector<std::string>& args, bool& ran);

    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace km::platform::nm
