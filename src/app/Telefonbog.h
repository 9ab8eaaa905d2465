#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace km {

class DialupNetwork;

// LaesTelefonbog: the phonebook's first kMaxTelefonbog entry names. When the phonebook cannot be read there
// are none, and fejl is the error's text for the status (at most 128 characters).
inline constexpr std::size_t kMaxTelefonbog = 16;
struct Telefonbog {
    std::vector<std::string> navne;
    std::optional<std::string> fejl;
};
Telefonbog LaesTelefonbog(DialupNetwork& network);

} // namespace km
