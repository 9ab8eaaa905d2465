#pragma once

#include <string>

#include "common/Tekst.h"

namespace km {

// The start page of the help pages in the program folder, in the run's language: help/index.html in
// Danish, help/en/index.html in English. "&Hjælp" is enabled only when that page is there.
std::string HjaelpFil(const std::string& programmappe, Sprog sprog = ValgtSprog());
bool HjaelpFindes(const std::string& programmappe, Sprog sprog = ValgtSprog());
// One topic of the help pages: the start page and the topic's anchor ("…/index.html#import"), the same
// in every language.
std::string HjaelpEmne(const std::string& programmappe, const std::string& emne, Sprog sprog = ValgtSprog());

// The presentation page shown at the first start and by "Præsentation": html/1.htm in Danish,
// html/en/1.htm in English.
std::string PraesentationFil(const std::string& programmappe, Sprog sprog = ValgtSprog());

// The topic of the import of the first version's log files.
inline constexpr const char* kHjaelpImport = "import";

} // namespace km
