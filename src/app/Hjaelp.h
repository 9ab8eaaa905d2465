#pragma once

#include <string>

namespace km {

// The start page of the help pages in the program folder; "&Hjælp" is enabled only when it is there.
std::string HjaelpFil(const std::string& programmappe);
bool HjaelpFindes(const std::string& programmappe);
// One topic of the help pages: the start page and the topic's anchor ("…/index.html#import").
std::string HjaelpEmne(const std::string& programmappe, const std::string& emne);

// The topic of the import of the first version's log files.
inline constexpr const char* kHjaelpImport = "import";

} // namespace km
