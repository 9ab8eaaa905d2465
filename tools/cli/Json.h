#pragma once

// Just enough JSON for the --json output of the command groups.

#include <string>

namespace km::cli {

// text as a JSON string literal, quotes included.
std::string JsonTekst(const std::string& text);

} // namespace km::cli
