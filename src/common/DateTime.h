#pragma once

#include <cstdint>

// Date-times are doubles: days since 30 December 1899, time of day as the fraction.
namespace km {

using TDateTime = double;

struct CivilDate {
    int year = 1899;
    int month = 12;
    int day = 30;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);

TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond = 0);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second);
CivilDate DecodeDate(TDateTime dt);
// Rounds to the nearest millisecond, as the time of day of a stored value is meant.
TimeOfDay DecodeTime(TDateTime dt);

// Whole days (the date part) and the time of day fraction.
TDateTime DateOf(TDateTime dt);
TDateTime TimeOf(TDateTime dt);

// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime dt);

} // namespace km
