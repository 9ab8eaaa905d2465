#pragma once

#include <cstdint>
#include <limits>

namespace km {

// A sum of byte counts that stops at the largest value instead of wrapping round to a small one.
inline std::uint64_t MaettetSum(std::uint64_t a, std::uint64_t b) {
    // No local constant: in a unity build's batch it would shadow another file's.
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max()
                                                             : a + b;
}

} // namespace km
