/*
 * Formats dates and times by letter patterns and reads them back, using one shared set of regional
 * settings. FormatDateTime does the work for DateToStr and TimeToStr, which only choose the
 * pattern. StrToDate and StrToTime reduce the text to its integers with Numbers and check ranges
 * before encoding. The shared settings start as the defaults, and SetCurrent overwrites them in
 * place, so a reference obtained earlier from Current shows the new values.
 */
#include "common/Regional.h"

#include <cstdio>
#include <vector>

namespace km {

namespace {

// Built on first use, so Current works even from code that runs before main.
Regional& Storage() {
    static Regional current;
    return current;
}

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// The index must lie inside f. Setting bit 0x20 folds ASCII letters to lower case, so Dd is one
// run of 2.
std::size_t RunLength(std::string_view f, std::size_t i) {
    std::size_t n = 1;
    const char c = static_cast<char>(f[i] | 0x20);
    while (i + n < f.size() && static_cast<char>(f[i + n] | 0x20) == c) {
        ++n;
    }
    return n;
}

std::vector<int> Numbers(std::string_view text) {
    std::vector<int> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] >= '0' && text[i] <= '9') {
            long v = 0;
            std::size_t digits = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                // Nine digits fit a 32-bit int. A longer run is still consumed to its end but
                // yields -1, which no part of a time can be.
                if (digits < 9) {
                    v = v * 10 + (text[i] - '0');
                }
                ++digits;
                ++i;
            }
            out.push_back(digits <= 9 ? static_cast<int>(v) : -1);
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace

const Regional& Regional::Current() {
    return Storage();
}

void Regional::SetCurrent(const Regional& r) {
    Storage() = r;
}

std::string FormatDateTime(std::string_view f, TDateTime dt, const Regional& r) {
    const CivilDate d = DecodeDate(dt);
    const TimeOfDay t = DecodeTime(dt);
    std::string out;
    // Lets m mean minutes after an hour: hh:mm prints 14:05, while the mm of dd/mm prints the
    // month. Separators and copied text leave the flag set, so it lasts until the next letter
    // group with a meaning.
    bool lastWasHour = false;
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        const char lc = static_cast<char>(c | 0x20);
        if (c == '"' || c == '\'') {
            const std::size_t end = f.find(c, i + 1);
            // A quote without its partner copies the rest of the format.
            const std::size_t stop = end == std::string_view::npos ? f.size() : end;
            out.append(f.substr(i + 1, stop - i - 1));
            i = stop == f.size() ? stop : stop + 1;
            continue;
        }
        if (c == '/') {
            out += r.dateSeparator;
            ++i;
            continue;
        }
        if (c == ':') {
            out += r.timeSeparator;
            ++i;
            continue;
        }
        const std::size_t n = (lc >= 'a' && lc <= 'z') ? RunLength(f, i) : 1;
        switch (lc) {
        case 'd':
            if (n == 1) {
                out += std::to_string(d.day);
            } else if (n == 2) {
                out += TwoDigits(d.day);
            } else if (n == 3) {
                // DayOfWeek counts from 1 at Sunday, the name arrays from 0.
                out += r.shortDayNames[static_cast<std::size_t>(DayOfWeek(dt) - 1)];
            } else {
                out += r.longDayNames[static_cast<std::size_t>(DayOfWeek(dt) - 1)];
            }
            lastWasHour = false;
            break;
        case 'm':
            if (lastWasHour && n <= 2) {
                out += n == 1 ? std::to_string(t.minute) : TwoDigits(t.minute);
            } else if (n == 1) {
                out += std::to_string(d.month);
            } else if (n == 2) {
                out += TwoDigits(d.month);
            } else if (n == 3) {
                out += r.shortMonthNames[static_cast<std::size_t>(d.month - 1)];
            } else {
                out += r.longMonthNames[static_cast<std::size_t>(d.month - 1)];
            }
            lastWasHour = false;
            break;
        case 'y':
            out += n <= 2 ? TwoDigits(d.year % 100) : std::to_string(d.year);
            lastWasHour = false;
            break;
        case 'h':
            out += n == 1 ? std::to_string(t.hour) : TwoDigits(t.hour);
            lastWasHour = true;
            break;
        case 'n':
            out += n == 1 ? std::to_string(t.minute) : TwoDigits(t.minute);
            lastWasHour = false;
            break;
        case 's':
            out += n == 1 ? std::to_string(t.second) : TwoDigits(t.second);
            lastWasHour = false;
            break;
        default:
            out.append(f.substr(i, n));
            break;
        }
        i += n;
    }
    return out;
}

std::string DateToStr(TDateTime dt, const Regional& r) {
    return FormatDateTime(r.shortDateFormat, dt, r);
}

std::optional<TDateTime> StrToDate(std::string_view text, const Regional& r) {
    // The order of day, month and year follows the short date format.
    std::string order;
    // First appearances give the order, so yyyy-mm-dd makes ymd. A format lacking one of the three
    // letters falls back to dmy.
    for (const char c : r.shortDateFormat) {
        const char lc = static_cast<char>(c | 0x20);
        if ((lc == 'd' || lc == 'm' || lc == 'y') && order.find(lc) == std::string::npos) {
            order += lc;
        }
    }
    if (order.size() != 3) {
        order = "dmy";
    }
    const std::vector<int> v = Numbers(text);
    if (v.size() != 3) {
        return std::nullopt;
    }
    int day = 0;
    int month = 0;
    int year = 0;
    std::size_t yearDigits = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        if (order[k] == 'd') {
            day = v[k];
        } else if (order[k] == 'm') {
            month = v[k];
        } else {
            year = v[k];
            // Goes by the value, not by the digits typed: 0099 is treated like 99 and becomes
            // 1999.
            yearDigits = year < 100 ? 2 : 4;
        }
    }
    if (yearDigits == 2) {
        year += year < 30 ? 2000 : 1900;
    }
    // EncodeDate checks nothing itself, so a date such as 31-02-1999 has to be stopped here.
    if (!IsValidDate(year, month, day)) {
        return std::nullopt;
    }
    return EncodeDate(year, month, day);
}

std::string TimeToStr(TDateTime dt, const Regional& r) {
    return FormatDateTime(r.longTimeFormat, dt, r);
}

// Two numbers leave the seconds at 0, so 8.30 reads as 08:30:00. One number alone, four numbers or
// 24:00 give nothing, which keeps the result below a whole day.
std::optional<TDateTime> StrToTime(std::string_view text) {
    const std::vector<int> v = Numbers(text);
    if (v.size() < 2 || v.size() > 3) {
        return std::nullopt;
    }
    const int h = v[0];
    const int m = v[1];
    const int s = v.size() == 3 ? v[2] : 0;
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) {
        return std::nullopt;
    }
    return EncodeTime(h, m, s);
}

} // namespace km
