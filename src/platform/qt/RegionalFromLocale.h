#pragma once

#include <QLocale>

#include "common/Regional.h"

namespace km::platform {

// The regional settings of a locale in the letters the core formatter uses. Am/pm markers and time
// zones have no letter there: such formats come out as 24-hour times without zone.
Regional RegionalFromLocale(const QLocale& locale);
// Of the system locale.
Regional RegionalFromLocale();

// A Qt date or time format in those letters; the first separator found becomes "/" (date) or ":"
// (time) and is reported in separator.
std::string DelphiDateFormat(const QString& qtFormat, std::string* separator = nullptr);
std::string DelphiTimeFormat(const QString& qtFormat, std::string* separator = nullptr);

} // namespace km::platform
