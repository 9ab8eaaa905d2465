#include "settings/Krypt.h"

#include <array>
#include <cstdint>
#include <vector>

#include "common/Text.h"

namespace km {

namespace {

// Small enough that every sum stays within five digits (65535 + 31415 < 100000).
constexpr std::uint32_t kAddend = 31415;
constexpr std::size_t kMaksLaengde = 255;

} // namespace

std::string KrypterKode(const std::string& tekst, const Clock& clock) {
    std::string bytes = Utf8ToCp1252(tekst);
    if (bytes.size() > kMaksLaengde) {
        bytes.resize(kMaksLaengde);
    }
    const std::size_t l = bytes.size();
    std::size_t n = l + 1 + (l + 1) % 2;
    if (n < 10) {
        n = 10;
    }
    std::vector<std::uint8_t> buf(n, 0);
    buf[0] = static_cast<std::uint8_t>(l);
    // The padding repeats the text, or the tick count's digits for an empty text, so that a short or
    // empty password does not show as a run of equal groups.
    const std::string fyld =
        l > 0 ? bytes : std::to_string(clock.TickCount() < 0 ? -clock.TickCount() : clock.TickCount());
    for (std::size_t i = 1; i < n; ++i) {
        buf[i] = static_cast<std::uint8_t>(i <= l ? bytes[i - 1] : fyld[(i - 1) % fyld.size()]);
    }
    std::string cifre;
    cifre.reserve(n / 2 * 5);
    for (std::size_t k = 0; k < n / 2; ++k) {
        const std::uint32_t ord = buf[2 * k] + 256u * buf[2 * k + 1];
        std::string gruppe = std::to_string(ord + kAddend);
        cifre += std::string(5 - gruppe.size(), '0') + gruppe;
    }
    return cifre;
}

std::string DekrypterKode(const std::string& cifre) {
    if (cifre.empty()) {
        return {};
    }
    // One byte more than a length byte and 255 characters need, so the longest text comes back whole.
    std::array<std::uint8_t, kMaksLaengde + 1> buf;
    buf.fill(' ');
    std::size_t pos = 0;
    for (std::size_t start = 0; start < cifre.size() && pos < buf.size(); start += 5) {
        const std::string gruppe = cifre.substr(start, 5);
        std::uint32_t tal = 0;
        for (const char c : gruppe) {
            if (c < '0' || c > '9') {
                return {};
            }
            tal = tal * 10 + static_cast<std::uint32_t>(c - '0');
        }
        const std::uint32_t ord = (tal + 65536u - kAddend) % 65536u;
        buf[pos++] = static_cast<std::uint8_t>(ord & 0xFF);
        if (pos < buf.size()) {
            buf[pos++] = static_cast<std::uint8_t>(ord >> 8);
        }
    }
    const std::size_t l = buf[0];
    return Cp1252ToUtf8(std::string(reinterpret_cast<const char*>(buf.data()) + 1, l));
}

} // namespace km
