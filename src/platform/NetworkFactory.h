#pragma once

#include <memory>
#include <string>

#include "metering/DialupNetwork.h"

namespace km {
class SettingsStore;
}

namespace km::platform {

struct NetworkChoice {
    std::unique_ptr<DialupNetwork> network;
    std::string adapter; // "sim", "nm" or "link"
    std::string note;    // why the choice may not be what was asked for; empty otherwise
};

// The dial-up network the program runs on, from KALDOMETER_NET:
// - "sim": the simulated modem network in DataFolder(), with its own Qt entry dialog;
// - "nm": NetworkManager on the system bus, even when it does not run yet (a note says so; its
//   connections appear once it runs);
// - "link": the kernel's network links and pppd's peers (platform/link), with the patterns and commands
//   of the settings "LinkMoenstre", "LinkOpkald" and "LinkAfbryd";
// - "auto" (the default): NetworkManager when it answers on the system bus within the start-up timeouts
//   and has at least one dial-up profile (mobile broadband, PPPoE, ADSL, Bluetooth DUN, or marked
//   metered); the kernel links when NetworkManager does not run and pppd's peers folder or a link that
//   matches the patterns exists; otherwise the simulated network. The choice holds for the whole run.
// KALDOMETER_NM_BUS, when set, is the bus address to find NetworkManager on instead of the system bus;
// KALDOMETER_PPP_PEERS and KALDOMETER_PPP_RUN the folders of pppd's peers and pid files.
NetworkChoice CreateDialupNetwork(const SettingsStore& store);
// The same with every setting at its default.
NetworkChoice CreateDialupNetwork();

} // namespace km::platform
