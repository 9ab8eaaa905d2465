/*
 * Reads the received and sent byte counts of one interface from two small text files below root.
 * The name is checked before it becomes part of a path, and each file must hold a plain decimal
 * number.
 */
#include "platform/posix/LinkTaellere.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace km::platform {

namespace {

// An interface name is at most 15 bytes, none of them a slash or white space, and never "." or "..".
bool ErInterfacenavn(std::string_view n) {
    if (n.empty() || n.size() > 15 || n == "." || n == "..") {
        return false;
    }
    for (const char c : n) {
        if (c == '/' || c == ' ' || c == '\n' || c == '\t' || c == '\0') {
            return false;
        }
    }
    return true;
}

std::optional<std::uint64_t> LaesTal(const std::string& fil) {
    std::ifstream in(fil);
    std::string linje;
    // 20 digits are enough for the largest 64-bit value, 18446744073709551615.
    if (!std::getline(in, linje) || linje.empty() || linje.size() > 20) {
        return std::nullopt;
    }
    for (const char c : linje) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    errno = 0;
    const unsigned long long v = std::strtoull(linje.c_str(), nullptr, 10);
    // 99999999999999999999 passes the length check but overflows; strtoull tells this only through
    // errno, hence cleared before the call.
    if (errno == ERANGE) {
        return std::nullopt;
    }
    return v;
}

} // namespace

std::optional<RasLinkBytes> LaesLinkTaellere(const std::string& ifname, const std::string& root) {
    if (!ErInterfacenavn(ifname)) {
        return std::nullopt;
    }
    const std::string mappe = root + "/" + ifname + "/statistics/";
    const std::optional<std::uint64_t> rx = LaesTal(mappe + "rx_bytes");
    const std::optional<std::uint64_t> tx = LaesTal(mappe + "tx_bytes");
    // One counter alone is not reported: it is both or nothing.
    if (!rx || !tx) {
        return std::nullopt;
    }
    return RasLinkBytes{*rx, *tx};
}

} // namespace km::platform
