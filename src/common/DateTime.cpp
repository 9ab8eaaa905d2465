/*
 * Converts between calendar fields and the day-count doubles used as date-times. Encoding goes
 * through DaysFromCivil and adds the time as a fraction of a day; it checks no ranges, so a caller
 * with unchecked fields calls IsValidDate first. Decoding starts at SplitDateTime, whose single
 * rounding to milliseconds keeps the date, time and weekday of one value in step with each other.
 */
#include "common/DateTime.h"

#include <cmath>

namespace km {

namespace {

// 1970-01-01 counted from 1899-12-30.
constexpr std::int64_t kUnixEpochDays = 25569;

std::int64_t DaysFromCivil(int y, int m, int d) {
    // Howard Hinnant's days_from_civil (days since 1970-01-01), moved to the 1899-12-30 epoch.
    y -= m <= 2 ? 1 : 0;
    // The year now begins in March, which puts the leap day last. Eras of 400 years, rounded down
    // for negative years too, keep yoe within 0..399, so it can be unsigned.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The month term gives the days before the month counted from March: for 1 May it is (153 * 2
    // + 2) / 5 = 61, the 31 of March plus the 30 of April.
    const unsigned doy =
        (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + kUnixEpochDays;
}

// A date-time rounded to whole milliseconds, split into days and milliseconds of the day.
struct Split {
    std::int64_t days;
    std::int64_t ms;
};

Split SplitDateTime(TDateTime dt) {
    // Rounding before the split lets a value a hair under midnight carry into the next day:
    // 0.999999999999 gives day 1 and 0 ms.
    const std::int64_t total = std::llround(dt * 86400000.0);
    std::int64_t days = total / 86400000;
    std::int64_t ms = total % 86400000;
    // -1.25 splits into -1 and -21600000; with the sign dropped it reads as 06:00 on 29 December
    // 1899.
    if (ms < 0) {
        // Before the epoch the date counts down but the time of day still counts up from midnight.
        ms = -ms;
    }
    return {days, ms};
}

} // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

TDateTime EncodeDate(int year, int month, int day) {
    return static_cast<TDateTime>(DaysFromCivil(year, month, day));
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second);
}

CivilDate DecodeDate(TDateTime dt) {
    // Hinnant's civil_from_days on days since 1970-01-01.
    std::int64_t z = SplitDateTime(dt).days - kUnixEpochDays + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return CivilDate{static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

TimeOfDay DecodeTime(TDateTime dt) {
    const std::int64_t ms = SplitDateTime(dt).ms;
    TimeOfDay t;
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.millisecond = static_cast<int>(ms % 1000);
    return t;
}

TDateTime DateOf(TDateTime dt) {
    return static_cast<TDateTime>(SplitDateTime(dt).days);
}

TDateTime TimeOf(TDateTime dt) {
    return static_cast<TDateTime>(SplitDateTime(dt).ms) / 86400000.0;
}

int DayOfWeek(TDateTime dt) {
    // 1899-12-30 was a Saturday (7).
    const std::int64_t days = SplitDateTime(dt).days;
    // Day 0 must come out as 7, which is (0 + 6) % 7 + 1. For days before -6 the remainder can be
    // negative, hence the shift by 7.
    std::int64_t r = (days + 6) % 7;
    if (r < 0) {
        r += 7;
    }
    return static_cast<int>(r) + 1;
}

} // namespace km
