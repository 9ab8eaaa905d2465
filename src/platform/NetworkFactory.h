#pragma once

#include <memory>
#include <string>

#include "app/DialupNetwork.h"

namespace km::platform {

struct NetworkChoice {
    std::unique_ptr<DialupNetwork> network;
    std::string adapter; // "sim"
    std::string note;    // why another adapter than the one asked for was chosen; empty otherwise
};

// The dial-up network the program runs on, from KALDOMETER_NET: "sim", "nm" or "auto" (the default).
// There is no NetworkManager adapter yet, so "nm" and "auto" run on the simulated modem network too.
// The simulated network lives in DataFolder() and uses its own Qt entry dialog.
NetworkChoice CreateDialupNetwork();

} // namespace km::platform
