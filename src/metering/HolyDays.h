#pragma once

#include <cstdint>

#include "common/DateTime.h"

namespace km {

enum class TCountry : std::uint8_t { cDenmark };
inline constexpr TCountry cDenmark = TCountry::cDenmark;

// The public holidays of a country: every answer is computed from the date, nothing is tabled.
class THolyDays {
public:
    TCountry Country() const { return country_; }
    void SetCountry(TCountry country);

    // Gregorian Easter Sunday of the year.
    static TDateTime EasterSunday(int year);
    static TDateTime MaundyThursday(int year); // Easter - 3
    static TDateTime GoodFriday(int year);     // Easter - 2
    static TDateTime EasterMonday(int year);   // Easter + 1
    static TDateTime PrayerDay(int year);      // Easter + 26, the fourth Friday after Easter
    static TDateTime AscensionDay(int year);   // Easter + 39
    static TDateTime WhitMonday(int year);     // Easter + 50

    // Only the calendar day of date counts; its time of day is ignored.
    bool IsHoliday(TDateTime date) const;

private:
    TCountry country_ = cDenmark;
    // Easter Sunday of the year asked last: a run of prices asks about one year again and again.
    mutable int easterYear_ = -1000000;
    mutable TDateTime easter_ = 0;
};

} // namespace km
