/*
 * Computes Easter Sunday by integer arithmetic and derives the movable holidays as day offsets
 * from it. IsHoliday tests the fixed dates first, then the distance to Easter, which it keeps for
 * the year last asked about.
 */
#include "metering/HolyDays.h"

namespace km {

void THolyDays::SetCountry(TCountry country) {
    if (country != country_) {
        country_ = country;
    }
}

TDateTime THolyDays::EasterSunday(int year) {
    // The divisions must stay integer divisions. For 2024: c = 20, g = 10, k = 0, h = 4, i = 4, j
    // = 1, l = 3, which gives month 3 and day 31, that is 31 March.
    const int c = year / 100;
    const int g = year % 19;
    const int k = (c - 17) / 25;
    int h = (c - c / 4 - (c - k) / 3 + 19 * g + 15) % 30;
    const int i = h - (h / 28) * (1 - (29 / (h + 1)) * (h / 28) * ((21 - g) / 11));
    const int j = (year + year / 4 + i + 2 - c + c / 4) % 7;
    const int l = i - j;
    const int month = 3 + (l + 40) / 44;
    const int day = l + 28 - 31 * (month / 4);
    return EncodeDate(year, month, day);
}

TDateTime THolyDays::MaundyThursday(int year) {
    return EasterSunday(year) - 3;
}

TDateTime THolyDays::GoodFriday(int year) {
    return EasterSunday(year) - 2;
}

TDateTime THolyDays::EasterMonday(int year) {
    return EasterSunday(year) + 1;
}

TDateTime THolyDays::PrayerDay(int year) {
    return EasterSunday(year) + 26;
}

TDateTime THolyDays::AscensionDay(int year) {
    return EasterSunday(year) + 39;
}

TDateTime THolyDays::WhitMonday(int year) {
    return EasterSunday(year) + 50;
}

bool THolyDays::IsHoliday(TDateTime date) const {
    if (country_ != cDenmark) {
        return false;
    }
    const CivilDate d = DecodeDate(date);
    if ((d.month == 1 && d.day == 1) || (d.month == 12 && (d.day == 25 || d.day == 26))) {
        return true;
    }
    // Every Easter-dependent holiday lies between 19 March and 14 June.
    if (d.month < 3 || d.month > 6) {
        return false;
    }
    if (d.year != easterYear_) {
        easter_ = EasterSunday(d.year);
        easterYear_ = d.year;
    }
    // Both sides are whole days, so comparing doubles exactly works: 26 April 2024 lies 26 days
    // after 31 March and matches PrayerDay.
    const double offset = DateOf(date) - easter_;
    return offset == 0 || offset == -3 || offset == -2 || offset == 1 || offset == 26 || offset == 39 ||
           offset == 50;
}

} // namespace km
