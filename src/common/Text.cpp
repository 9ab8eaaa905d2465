/*
 * Converts text between UTF-8 and Windows-1252, and measures, cuts, trims and compares it. The
 * functions that decode UTF-8 go through NextCodePoint, which moves the index forward by at least
 * one byte per call, so their loops end on broken input too. Towards Windows-1252 a decoded code
 * point goes through CodePointToByte; the other way runs from ByteToCodePoint to AppendUtf8.
 * Nothing is kept between calls; the functions share only constants.
 */
#include "common/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace km {

namespace {

// Code points of the bytes 0x80..0x9F in Windows-1252; 0 where the byte is undefined.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Every byte gets a code point: 0x80 gives kHigh[0], 0x20AC, while 0x81 has a 0 there and stands
// for itself.
char32_t ByteToCodePoint(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) {
        const char32_t cp = kHigh[b - 0x80];
        return cp != 0 ? cp : static_cast<char32_t>(b);
    }
    return static_cast<char32_t>(b);
}

// The reverse of ByteToCodePoint, or -1 when no byte fits: 0x0178 is found at index 31 and gives
// 0x9F.
int CodePointToByte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<int>(cp);
    }
    // The zero entries cannot match, since code point 0 has already returned above.
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == cp) {
            return static_cast<int>(0x80 + i);
        }
    }
    // The undefined bytes round-trip through their C1 code points.
    if (cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D) {
        return static_cast<int>(cp);
    }
    return -1;
}

// Does not check cp, so callers must pass a real code point, never kInvalid. 0x20AC takes the
// three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Lies above 0x10FFFF, the highest value NextCodePoint accepts, so it cannot be mistaken for a
// character.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one code point at i and advances i; an invalid sequence yields kInvalid and skips one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    // Callers must ensure that i is below s.size().
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return kInvalid;
    }
    if (i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return kInvalid;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Skipping only the first byte keeps the one that broke the sequence: C3 41 gives
            // kInvalid and then "A".
            ++i;
            return kInvalid;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // The smallest code point for each sequence length. It rejects longer spellings than needed,
    // such as C0 80 for 0; surrogates and values above 0x10FFFF are refused with them.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kInvalid;
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

char32_t UpperCodePoint(char32_t cp) {
    if (cp >= U'a' && cp <= U'z') {
        return cp - 32;
    }
    // à..þ except ÷ fold to À..Þ.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) {
        return cp - 32;
    }
    switch (cp) {
    case 0x0161:
        return 0x0160; // š
    case 0x0153:
        return 0x0152; // œ
    case 0x017E:
        return 0x017D; // ž
    // ÿ is outside the range above because its capital is not 32 lower: 0xDF is another letter, ß.
    case 0xFF:
        return 0x0178; // ÿ
    default:
        return cp;
    }
}

} // namespace

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    // A character takes at least one byte of input and gives exactly one of output, so this is
    // enough.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = NextCodePoint(utf8, i);
        const int b = cp == kInvalid ? -1 : CodePointToByte(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
    // Most stored texts are ASCII, which both encodings write alike: that part is copied as it is.
    const auto high = std::find_if(cp1252.begin(), cp1252.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    std::string out(cp1252.begin(), high);
    if (high == cp1252.end()) {
        return out;
    }
    // A byte from 0x80 up becomes two or three bytes, so each needs at most two beyond the one
    // already counted.
    out.reserve(cp1252.size() + 2 * static_cast<std::size_t>(cp1252.end() - high));
    for (auto it = high; it != cp1252.end(); ++it) {
        AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(*it)));
    }
    return out;
}

// An empty text passes, and so does a pure ASCII one, whichever encoding it was written in.
bool IsUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (NextCodePoint(bytes, i) == kInvalid) {
            return false;
        }
    }
    return true;
}

// An invalid byte counts as one character, so the result equals the length of what Utf8ToCp1252
// returns.
std::size_t Utf8Length(std::string_view utf8) {
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        NextCodePoint(utf8, i);
        ++n;
    }
    return n;
}

// i stops only between decoding steps, so the cut falls there. An n beyond the length returns the
// whole text.
std::string Utf8Left(std::string_view utf8, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < utf8.size(); ++k) {
        NextCodePoint(utf8, i);
    }
    return std::string(utf8.substr(0, i));
}

std::string FoldCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (const char c = utf8[i]; static_cast<unsigned char>(c) < 0x80) {
            // Most names are plain ASCII.
            out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
            ++i;
            continue;
        }
        const std::size_t start = i;
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp == kInvalid) {
            // Broken bytes are kept as they are, so texts that differ only in them do not compare
            // equal in SameText.
            out.append(utf8.substr(start, i - start));
        } else {
            AppendUtf8(out, UpperCodePoint(cp));
        }
    }
    return out;
}

bool SameText(std::string_view a, std::string_view b) {
    return FoldCase(a) == FoldCase(b);
}

// Strips control characters as well as spaces; a text of nothing else becomes empty. The cast
// matters: as signed chars, bytes from 0x80 up would be negative and a leading æ would be eaten.
std::string Trim(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') {
        ++b;
    }
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') {
        --e;
    }
    return std::string(s.substr(b, e - b));
}

// Also usable on UTF-8, as the bytes of a multi-byte character are all 0x80 or higher and stay
// untouched.
std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
        }
    }
    return out;
}

} // namespace km
