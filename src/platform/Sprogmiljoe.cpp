/*
 * Picks the process's language by giving SprogFraMiljoe a lookup in std::getenv.
 */
#include "platform/Sprogmiljoe.h"

#include <cstdlib>

namespace km::platform {

Sprog MiljoetsSprog() {
    return SprogFraMiljoe([](const char* navn) -> const char* { return std::getenv(navn); });
}

} // namespace km::platform
