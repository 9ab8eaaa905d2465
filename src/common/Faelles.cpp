/*
 * Makes the texts of durations, amounts, month codes and settings keys, and reads numbers and keys
 * back. The functions keep no state; separators come from the Regional passed in. TalAfTekst takes
 * whatever digits it finds, HeltalAfTekst accepts only a whole integer, and LaesTiendele tries
 * that strict reader first and splits at a separator when it fails.
 */
#include "common/Faelles.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

#include "common/Shell.h"
#include "common/Tekst.h"

namespace km {

std::string VarighedTekst(std::int64_t s, const Regional& r) {
    const auto hours = static_cast<long long>(s / 3600);
    const auto minutes = static_cast<int>((s % 3600) / 60);
    const auto seconds = static_cast<int>(s % 60);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2lld%s%.2d%s%.2d", hours, r.timeSeparator.c_str(), minutes,
                  r.timeSeparator.c_str(), seconds);
    return buf;
}

std::int32_t Hold32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string BeloebTekst(std::int64_t oere) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1lld,%.2d", static_cast<long long>(oere / 100),
                  static_cast<int>(oere % 100));
    return buf;
}

// Characters other than digits are skipped, so 1.234,50 gives 123450 and a text without digits
// gives 0. A blank between the minus and the first digit makes the number positive.
std::int32_t TalAfTekst(std::string_view text) {
    std::int64_t value = 0;
    bool negative = false;
    bool seenDigit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (!seenDigit) {
                negative = i > 0 && text[i - 1] == '-';
                seenDigit = true;
            }
            // Wraps as a 32-bit value would; the texts read here are short.
            value = (value * 10 + (c - '0')) & 0xFFFFFFFF;
        }
    }
    auto result = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(result)) : result;
}

bool HeltalAfTekst(std::string_view s, std::int32_t& out) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size()) {
        return false;
    }
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return false;
        }
        v = v * 10 + (s[i] - '0');
        // Tested at each digit so that v cannot overflow on a long text. 2147483648 may pass here
        // because it is valid after a minus; the range test below refuses it without one. out is
        // written only on success.
        if (v > std::numeric_limits<std::int32_t>::max() + std::int64_t{1}) {
            return false;
        }
    }
    v = negative ? -v : v;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    out = static_cast<std::int32_t>(v);
    return true;
}

std::optional<std::int32_t> LaesTiendele(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    std::int32_t whole = 0;
    if (HeltalAfTekst(text, whole)) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(whole) * 10);
    }
    if (text.size() == 1) {
        // A lone sign or separator: nothing to read.
        return 0;
    }
    // Split at the first character that cannot continue the integer.
    std::size_t sep = 0;
    // For 12,5 sep stops at 2, the part before it gives 12 and the digit after it makes 125. Later
    // digits are ignored, so 12,57 also gives 125; a missing part counts as zero, so ,5 gives 5.
    if (text[0] == '-' || text[0] == '+') {
        sep = 1;
    }
    while (sep < text.size() && text[sep] >= '0' && text[sep] <= '9') {
        ++sep;
    }
    const std::string_view before = text.substr(0, sep);
    whole = 0;
    if (!before.empty() && !HeltalAfTekst(before, whole)) {
        return std::nullopt;
    }
    int tenths = 0;
    if (sep + 1 < text.size()) {
        const char d = text[sep + 1];
        if (d < '0' || d > '9') {
            return std::nullopt;
        }
        tenths = d - '0';
    }
    return static_cast<std::int32_t>(static_cast<std::int64_t>(whole) * 10 + tenths);
}

std::int32_t SekunderAfTid(TDateTime t) {
    // DecodeTime rounds to the millisecond first, so a fraction stored just under a whole second
    // does not lose that second.
    const TimeOfDay tod = DecodeTime(t);
    return tod.hour * 3600 + tod.minute * 60 + tod.second;
}

std::string MaanedKode(TDateTime date) {
    const CivilDate d = DecodeDate(date);
    if (d.month >= 1 && d.month <= 12 && d.year >= 0 && d.year <= 9999) {
        // Every data file's name is made here: digits without the cost of a format string.
        std::string code(6, '0');
        code[0] = static_cast<char>('0' + d.month / 10);
        code[1] = static_cast<char>('0' + d.month % 10);
        for (int i = 5, y = d.year; i >= 2; --i, y /= 10) {
            code[static_cast<std::size_t>(i)] = static_cast<char>('0' + y % 10);
        }
        return code;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%04d", d.month, d.year);
    return buf;
}

int DageIMaaned(TDateTime date) {
    const CivilDate d = DecodeDate(date);
    return DaysInMonth(d.year, d.month);
}

// The end is the day before start's day, months later: 15 January and 1 month gives 14 February.
// At most one year is carried, so start's month plus months must not exceed 24.
TDateTime PeriodeSlut(int months, TDateTime start) {
    const CivilDate s = DecodeDate(start);
    int y = s.year;
    int m = s.month + months;
    if (m > 12) {
        m -= 12;
        ++y;
    }
    int d = s.day - 1;
    // A period from the 1st ends with the month before m: 1 December and 1 month reaches January,
    // then steps back to 31 December.
    if (d == 0) {
        int pm = m - 1;
        int py = y;
        if (pm == 0) {
            pm = 12;
            --py;
        }
        return EncodeDate(py, pm, DaysInMonth(py, pm));
    }
    // 31 January and 1 month asks for 30 February and gets that month's last day.
    if (d > DaysInMonth(y, m)) {
        d = DaysInMonth(y, m);
    }
    return EncodeDate(y, m, d);
}

// A blank becomes an underscore, so a real underscore and the backslash must be escaped for
// NoegleTilNavn to restore the name: a_b c gives a\_b_c.
std::string NavnTilNoegle(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 4);
    for (const char c : name) {
        switch (c) {
        case ' ':
            out += '_';
            break;
        case '=':
            out += "\\-";
            break;
        case '@':
            out += "\\A";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '_':
            out += "\\_";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string NoegleTilNavn(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (c == '\\' && i + 1 < key.size()) {
            const char e = key[++i];
            // An escaped backslash or underscore stands for itself, as does an unknown letter; a
            // backslash at the very end is copied.
            out += e == '-' ? '=' : e == 'A' ? '@' : e;
        } else if (c == '_') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// NoegleTilNavn does not strip this prefix: remove it first, or its underscore comes back as a
// blank.
std::string ForbindelsesNoegle(std::string_view name) {
    return "KM_" + NavnTilNoegle(name);
}

void AabnDokument(Shell& shell, const std::string& target) {
    shell.OpenDocument(target);
}

} // namespace km
