#pragma once

#include <string>

namespace km {

// The start page of the help pages in the program folder; "&Hjælp" is enabled only when it is there.
std::string HjaelpFil(const std::string& programmappe);
bool HjaelpFindes(const std::string& programmappe);

} // namespace km
