/*
 * Masks out one byte per colour, lowest first: 0x00336699 gives 153, 102, 51.
 */
#include "app/Farve.h"

namespace km {

Farve FraWindowsFarve(std::int32_t bgr) {
    const auto v = static_cast<std::uint32_t>(bgr);
    return Farve{static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                 static_cast<int>((v >> 16) & 0xFF)};
}

} // namespace km
