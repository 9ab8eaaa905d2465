#pragma once

#include <string>

#include "common/Clock.h"

namespace km {

// The digit-group scrambler of older installations' dial-up passwords. It hides nothing from anyone who
// has this code; it exists only so that such a stored value can be read once and moved into the
// secret store.

// Text (at most 255 characters, Windows-1252 when stored) to decimal digits: 25 digits for up to 9
// characters, 5 per pair of bytes otherwise. An empty text is padded with the tick count's digits.
std::string KrypterKode(const std::string& tekst, const Clock& clock);
// Digits back to the text. An empty value, or one with anything but digits, gives an empty text.
std::string DekrypterKode(const std::string& cifre);

} // namespace km
