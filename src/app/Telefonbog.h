#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/Udfald.h"

namespace km {

class DialupNetwork;

// The phonebook's first kMaxTelefonbog entry names. When the phonebook cannot be read, it fails with the
// network's text of the error for the status (at most 128 characters).
inline constexpr std::size_t kMaxTelefonbog = 16;
Resultat<std::vector<std::string>> LaesTelefonbog(DialupNetwork& network);

} // namespace km
