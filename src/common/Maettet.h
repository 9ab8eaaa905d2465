#pragma once

#include <cstdint>
#include <limits>

namespace km {

// A sum of byte counts that stops at the largest value instead of wrapping round to a small one.
inline std::uint64_t MaettetSum(std::uint64_t a, std::uint64_t b) {
    constexpr auto kMaks = std::numeric_limits<std::uint64_t>::max();
    return b > kMaks - a ? kMaks : a + b;
}

} // namespace km
