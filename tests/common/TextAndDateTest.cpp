/*
 * Checks the date arithmetic, the regional formats and the text conversions that the rest of the
 * program builds on. Dates are day counts with the time as a fraction, and texts are UTF-8 with
 * Windows-1252 as the other encoding. Several tests run through a whole range, so that a mistake
 * at a single day or byte shows.
 */
#include <gtest/gtest.h>

#include "common/Regional.h"
#include "common/Text.h"

using namespace km;

// Day 0 is 30 December 1899, and .75 of a day is 18:00.
TEST(DateTime, EpochAndKnownDays) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
    EXPECT_EQ(EncodeDate(1970, 1, 1), 25569.0);
    EXPECT_EQ(DecodeDate(36526.75), (CivilDate{2000, 1, 1}));
    EXPECT_EQ(DecodeTime(36526.75), (TimeOfDay{18, 0, 0, 0}));
    // A value a hair below midnight belongs to the next day, in both halves.
    EXPECT_EQ(DecodeDate(36526.9999999999), (CivilDate{2000, 1, 2}));
    EXPECT_EQ(DecodeTime(36526.9999999999), (TimeOfDay{0, 0, 0, 0}));
}

// The range holds 2000, which is a leap year, and 1900, 2100 and 2200, which are not.
TEST(DateTime, RoundTripsEveryDayOfFourCenturies) {
    for (int day = EncodeDate(1900, 1, 1); day < EncodeDate(2300, 1, 1); ++day) {
        const CivilDate d = DecodeDate(day);
        ASSERT_EQ(EncodeDate(d.year, d.month, d.day), day);
    }
}

// Sunday is 1 and Saturday 7; the time of day has no influence.
TEST(DateTime, WeekdaysStartOnSunday) {
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);
    EXPECT_EQ(DayOfWeek(EncodeDate(2000, 1, 1)), 7);
    EXPECT_EQ(DayOfWeek(EncodeDate(2000, 1, 2)), 1);
    EXPECT_EQ(DayOfWeek(EncodeDateTime(2026, 12, 22, 23, 59, 0)), 3);
}

TEST(Regional, FormatsAndReadsDates) {
    Regional r;
    EXPECT_EQ(DateToStr(EncodeDate(2000, 3, 5), r), "05-03-2000");
    EXPECT_EQ(StrToDate("05-03-2000", r), EncodeDate(2000, 3, 5));
    // Reading is laxer than writing: another separator, single digits and a two-digit year are
    // accepted.
    EXPECT_EQ(StrToDate("5.3.00", r), EncodeDate(2000, 3, 5));
    // An impossible day is refused, not rolled over into March.
    EXPECT_FALSE(StrToDate("31-02-2000", r).has_value());
    EXPECT_FALSE(StrToDate("", r).has_value());
    r.shortDateFormat = "yyyy/mm/dd";
    r.dateSeparator = "/";
    EXPECT_EQ(DateToStr(EncodeDate(2000, 3, 5), r), "2000/03/05");
    EXPECT_EQ(StrToDate("2000/03/05", r), EncodeDate(2000, 3, 5));
    EXPECT_EQ(FormatDateTime("ddd mmmm yyyy hh:nn", EncodeDateTime(2000, 3, 5, 7, 8, 9), Regional{}),
              "sø marts 2000 07:08");
    // Right after hh, mm means minutes; the month would have given 03.
    EXPECT_EQ(FormatDateTime("hh:mm", EncodeDateTime(2000, 3, 5, 7, 8, 9), Regional{}), "07:08");
    EXPECT_EQ(StrToTime("07:08"), EncodeTime(7, 8, 0));
    EXPECT_FALSE(StrToTime("24:00").has_value());
}

TEST(Cp1252, RoundTripsDanishAndMarksWhatItCannotHold) {
    const std::string utf8 = "Højde æøå ÆØÅ € – é";
    const std::string bytes = Utf8ToCp1252(utf8);
    EXPECT_EQ(bytes, "H\xF8jde \xE6\xF8\xE5 \xC6\xD8\xC5 \x80 \x96 \xE9");
    EXPECT_EQ(Cp1252ToUtf8(bytes), utf8);
    EXPECT_EQ(Cp1252ToUtf8("Forbindelse nr. 12 \xE6\x80x"), "Forbindelse nr. 12 æ€x");
    // The length is passed explicitly, since a zero byte inside the text must not end it.
    EXPECT_EQ(Cp1252ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
    // A character outside the code page gives one question mark, not one for each of its bytes,
    // and so does a stray byte. The literal is split because the c would otherwise be read as part
    // of the hex escape.
    EXPECT_EQ(Utf8ToCp1252("a\u4E2Db\xFF"
                           "c"),
              "a?b?c");
    // Covers the bytes to which Windows-1252 assigns no character; they must survive too.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        ASSERT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
    }
}

TEST(Utf8, CutsCharactersNotBytes) {
    EXPECT_EQ(Utf8Length("æøå"), 3u);
    // Two characters are four bytes here, so a cut by bytes would return only æ.
    EXPECT_EQ(Utf8Left("æøåabc", 2), "æø");
    EXPECT_EQ(Utf8Left("ab", 5), "ab");
}

TEST(Utf8, TellsWellFormedFromOtherBytes) {
    // The refused texts include Windows-1252 bytes, where a lead byte is not followed by the
    // continuation bytes it calls for.
    const struct {
        const char* bytes;
        bool utf8;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA6\xE2\x82\xAC", true},
        {"\xF0\x9F\x93\x9E", true},
        {"\xE6r\xF8", false},
        {"\xC3", false},
        {"\xC0\xAF", false}, // cut short; overlong "/"
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false}, // a surrogate; beyond U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.bytes;
    }
}

TEST(FoldCase, FoldsDanishAndOtherWindows1252Letters) {
    EXPECT_TRUE(SameText("Højde", "HØJDE"));
    EXPECT_TRUE(SameText("æble på ø", "ÆBLE PÅ Ø"));
    EXPECT_TRUE(SameText("VisSamletData", "VisSamletdata"));
    EXPECT_TRUE(SameText("šœžÿé", "ŠŒŽŸÉ"));
    EXPECT_FALSE(SameText("Hojde", "Højde"));
    // These signs lie 0x20 apart in the code page, just like ø and Ø, so folding by range alone
    // would wrongly make them equal.
    EXPECT_FALSE(SameText("÷", "×"));
}
