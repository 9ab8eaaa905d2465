#pragma once

#include <cstdint>

namespace km {

// A colour as Windows stores it (0x00BBGGRR) split into red, green and blue.
struct Farve {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Farve&) const = default;
};
Farve FraWindowsFarve(std::int32_t bgr);

} // namespace km
