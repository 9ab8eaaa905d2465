#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/DateTime.h"

namespace km {

// The user's regional settings as the system reports them at start. Formats use the
// Delphi-style letters: d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss, "/" for the
// date separator and ":" for the time separator; text in quotes is copied as it stands.
struct Regional {
    std::string timeSeparator = ":";
    std::string dateSeparator = "-";
    std::string shortDateFormat = "dd/mm/yyyy";
    std::string longTimeFormat = "hh:nn:ss";
    std::array<std::string, 7> shortDayNames = {"sø", "ma", "ti", "on", "to", "fr", "lø"}; // Sunday first
    std::array<std::string, 7> longDayNames = {"søndag",  "mandag", "tirsdag", "onsdag",
                                               "torsdag", "fredag", "lørdag"};
    std::array<std::string, 12> shortMonthNames = {"jan", "feb", "mar", "apr", "maj", "jun",
                                                   "jul", "aug", "sep", "okt", "nov", "dec"};
    std::array<std::string, 12> longMonthNames = {"januar",    "februar", "marts",    "april",
                                                  "maj",       "juni",    "juli",     "august",
                                                  "september", "oktober", "november", "december"};

    // Danish defaults, as above.
    static Regional Danish() { return Regional{}; }

    // The values of the running program; the GUI sets them from the system locale at start.
    static const Regional& Current();
    static void SetCurrent(const Regional& r);
};

// Formats dt with a format of the letters above.
std::string FormatDateTime(std::string_view format, TDateTime dt, const Regional& r = Regional::Current());

// Short date ("dd-mm-yyyy" with the default settings) and reading it back.
std::string DateToStr(TDateTime dt, const Regional& r = Regional::Current());
// Reads a date in the order of the short date format; any non-digit separates. Two-digit years
// fall in 1930..2029. Nothing for a text that is not a valid date.
std::optional<TDateTime> StrToDate(std::string_view text, const Regional& r = Regional::Current());

// Long time ("hh:nn:ss") and reading a time "h:n[:s]" back, any non-digit separating.
std::string TimeToStr(TDateTime dt, const Regional& r = Regional::Current());
std::optional<TDateTime> StrToTime(std::string_view text);

} // namespace km
