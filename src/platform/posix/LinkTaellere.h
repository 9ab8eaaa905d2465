#pragma once

// The kernel's byte counters of a network interface, as /sys/class/net/<name>/statistics holds them.

#include <optional>
#include <string>

#include "metering/DialupNetwork.h"

namespace km::platform {

// Nothing when the interface is gone, its name is no interface name, or a counter cannot be read.
// root: the folder of the interfaces (tests give one of their own).
std::optional<RasLinkBytes> LaesLinkTaellere(const std::string& ifname,
                                             const std::string& root = "/sys/class/net");

} // namespace km::platform
