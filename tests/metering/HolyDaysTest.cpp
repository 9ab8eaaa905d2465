/*
 * Checks THolyDays, the Danish holiday calendar, against known dates. The static functions give
 * the movable days of a year, while IsHoliday answers for one date and depends on the country set
 * in the object. DecodeDate turns results into CivilDate values for comparison.
 */
#include <gtest/gtest.h>

#include "metering/HolyDays.h"

using namespace km;

namespace {

struct EasterCase {
    int year;
    int month;
    int day;
};

} // namespace

TEST(HolyDays, EasterSundayOfKnownYears) {
    // The last two rows are the limits of the Gregorian Easter: 25 April is the latest possible
    // date and 22 March the earliest.
    const EasterCase cases[] = {{1999, 4, 4},  {2000, 4, 23}, {2008, 3, 23}, {2011, 4, 24},
                                {2024, 3, 31}, {2025, 4, 20}, {2038, 4, 25}, {2285, 3, 22}};
    for (const EasterCase& c : cases) {
        EXPECT_EQ(DecodeDate(THolyDays::EasterSunday(c.year)), (CivilDate{c.year, c.month, c.day})) << c.year;
    }
}

// Easter Sunday is 23 April, so the offsets are -3, -2, +1, +26, +39 and +50 days, in the order
// tested.
TEST(HolyDays, EasterRelativeDaysOf2000) {
    EXPECT_EQ(DecodeDate(THolyDays::MaundyThursday(2000)), (CivilDate{2000, 4, 20}));
    EXPECT_EQ(DecodeDate(THolyDays::GoodFriday(2000)), (CivilDate{2000, 4, 21}));
    EXPECT_EQ(DecodeDate(THolyDays::EasterMonday(2000)), (CivilDate{2000, 4, 24}));
    EXPECT_EQ(DecodeDate(THolyDays::PrayerDay(2000)), (CivilDate{2000, 5, 19}));
    EXPECT_EQ(DecodeDate(THolyDays::AscensionDay(2000)), (CivilDate{2000, 6, 1}));
    EXPECT_EQ(DecodeDate(THolyDays::WhitMonday(2000)), (CivilDate{2000, 6, 12}));
}

TEST(HolyDays, EveryDayOf2000) {
    const THolyDays cal;
    std::vector<CivilDate> found;
    for (TDateTime d = EncodeDate(2000, 1, 1); d <= EncodeDate(2000, 12, 31); d += 1) {
        if (cal.IsHoliday(d)) {
            found.push_back(DecodeDate(d));
        }
    }
    // Dates are collected in ascending order, so one comparison finds both missing and extra days.
    // Whit Sunday, 11 June, is not listed, so IsHoliday must return false for it.
    const std::vector<CivilDate> expected = {{2000, 1, 1},   {2000, 4, 20}, {2000, 4, 21}, {2000, 4, 23},
                                             {2000, 4, 24},  {2000, 5, 19}, {2000, 6, 1},  {2000, 6, 12},
                                             {2000, 12, 25}, {2000, 12, 26}};
    EXPECT_EQ(found, expected);
}

TEST(HolyDays, FixedDaysEveryYearButNotTheEves) {
    const THolyDays cal;
    // A year added here must not have Easter on 16 April, as 2017 has: Whit Monday would then fall
    // on 5 June and break the last check.
    for (int y : {1980, 1999, 2024, 2031}) {
        EXPECT_TRUE(cal.IsHoliday(EncodeDate(y, 1, 1))) << y;
        EXPECT_TRUE(cal.IsHoliday(EncodeDate(y, 12, 25))) << y;
        EXPECT_TRUE(cal.IsHoliday(EncodeDate(y, 12, 26))) << y;
        EXPECT_FALSE(cal.IsHoliday(EncodeDate(y, 12, 24))) << y;
        EXPECT_FALSE(cal.IsHoliday(EncodeDate(y, 12, 31))) << y;
        EXPECT_FALSE(cal.IsHoliday(EncodeDate(y, 6, 5))) << y; // Constitution Day is a working day here
    }
}

TEST(HolyDays, TimeOfDayIsIgnored) {
    const THolyDays cal;
    EXPECT_TRUE(cal.IsHoliday(EncodeDateTime(2025, 4, 20, 14, 30, 0)));
    EXPECT_TRUE(cal.IsHoliday(EncodeDateTime(2025, 4, 20, 23, 59, 59)));
    // One second before Easter Sunday must not round up into it, and 22 April is the first day
    // after Easter Monday.
    EXPECT_FALSE(cal.IsHoliday(EncodeDateTime(2025, 4, 19, 23, 59, 59)));
    EXPECT_FALSE(cal.IsHoliday(EncodeDateTime(2025, 4, 22, 0, 0, 1)));
}

TEST(HolyDays, CountryOtherThanDenmarkHasNoHolidays) {
    THolyDays cal;
    EXPECT_EQ(cal.Country(), cDenmark);
    // One fixed and one movable day are tried, since both kinds must disappear. Setting Denmark
    // again on the same object must bring them back.
    cal.SetCountry(static_cast<TCountry>(1));
    EXPECT_FALSE(cal.IsHoliday(EncodeDate(2000, 1, 1)));
    EXPECT_FALSE(cal.IsHoliday(EncodeDate(2000, 4, 23)));
    cal.SetCountry(cDenmark);
    EXPECT_TRUE(cal.IsHoliday(EncodeDate(2000, 4, 23)));
}

// One object is asked about 2000 and 2001 in turn, so an Easter kept from the previous question
// would give wrong answers. For example, 16 April is Easter Monday in 2001 but an ordinary Sunday
// in 2000.
TEST(HolyDays, AlternatingYearsAnswerForTheirOwnEaster) {
    const THolyDays cal;
    EXPECT_TRUE(cal.IsHoliday(EncodeDate(2000, 4, 23)));
    EXPECT_FALSE(cal.IsHoliday(EncodeDate(2001, 4, 23))); // Easter 2001 was 15 April
    EXPECT_TRUE(cal.IsHoliday(EncodeDate(2001, 4, 16)));
    EXPECT_FALSE(cal.IsHoliday(EncodeDate(2000, 4, 16)));
    EXPECT_TRUE(cal.IsHoliday(EncodeDate(2000, 4, 24)));
}
