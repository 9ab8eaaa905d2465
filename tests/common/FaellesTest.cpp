/*
 * Pins down the shared helpers that turn durations, amounts, dates and connection names into text
 * or keys, and read some of them back. Most tests run a table of inputs against exact results,
 * with the odd inputs beside the plain ones. Two pairs must undo each other: BeloebTekst with
 * TalAfTekst, and NavnTilNoegle with NoegleTilNavn.
 */
#include <gtest/gtest.h>

#include "common/Faelles.h"
#include "support/Fakes.h"

using namespace km;

// Hours are not wrapped at 24, so 360000 seconds give 100:00:00. Each part carries its own sign:
// -3661 splits into -1 hour, -1 minute and -1 second.
TEST(VarighedTekst, FormatsHoursMinutesSecondsWithSeparator) {
    const Regional colon;
    struct Case {
        std::int64_t s;
        const char* text;
    } cases[] = {{0, "00:00:00"},
                 {59, "00:00:59"},
                 {3600, "01:00:00"},
                 {3725, "01:02:05"},
                 {360000, "100:00:00"},
                 {-3661, "-01:-01:-01"},
                 {-59, "00:00:-59"},
                 {86399, "23:59:59"},
                 {4000000000, "1111111:06:40"}}; // a period total past 32 bits
    for (const auto& c : cases) {
        EXPECT_EQ(VarighedTekst(c.s, colon), c.text) << c.s;
    }
    Regional dot;
    dot.timeSeparator = ".";
    EXPECT_EQ(VarighedTekst(3725, dot), "01.02.05");
}

// The sign follows the same division, so -150 øre become -1 krone and -50 øre. Thousands get no
// separator.
TEST(BeloebTekst, KronerCommaTwoDigitOere) {
    struct Case {
        std::int64_t o;
        const char* text;
    } cases[] = {{0, "0,00"},     {5, "0,05"},         {99, "0,99"},     {100, "1,00"},
                 {1250, "12,50"}, {123456, "1234,56"}, {-150, "-1,-50"}, {4000000001, "40000000,01"}};
    for (const auto& c : cases) {
        EXPECT_EQ(BeloebTekst(c.o), c.text) << c.o;
    }
}

// The comma is skipped like any other character, so "12,50" reads as 1250 øre. A minus counts only
// directly before the first digit: "x-1" is -1, but "1-2" is 12 and "- 5" is 5.
TEST(TalAfTekst, ReadsDigitsSkippingEverythingElse) {
    struct Case {
        const char* text;
        std::int32_t value;
    } cases[] = {{"", 0},         {" ", 0},    {"abc", 0},  {"12,50", 1250}, {"Kr. 1,25", 125},
                 {"-3,00", -300}, {"x-1", -1}, {"1-2", 12}, {"- 5", 5},      {"0,05", 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(TalAfTekst(c.text), c.value) << c.text;
    }
    EXPECT_EQ(TalAfTekst(BeloebTekst(987654)), 987654);
}

// Comma and point both work as decimal sign. Further decimals are cut, not rounded, so "12,55"
// gives 125, and a text with no number at all gives 0.
TEST(LaesTiendele, ReadsOneDecimalAsTenths) {
    struct Case {
        const char* text;
        std::int32_t value;
    } cases[] = {{"", 0},       {"0", 0},    {"7", 70},       {"29", 290},    {"12,5", 125},
                 {"12.5", 125}, {",5", 5},   {"12,", 120},    {"12,55", 125}, {",", 0},
                 {"x", 0},      {"-4", -40}, {"12,5kr", 125}, {"-", 0},       {"+", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(LaesTiendele(c.text), c.value) << c.text;
    }
}

// These give no value, which callers must keep apart from 0: "12," is 120, but a letter straight
// after the comma makes the text unreadable.
TEST(LaesTiendele, MalformedTextsAreNothing) {
    for (const char* text : {"12,x", "-,5", "1,a5", "--1"}) {
        EXPECT_EQ(LaesTiendele(text), std::nullopt) << text;
    }
}

TEST(SekunderAfTid, DropsMilliseconds) {
    // 3600 + 120 + 3 is 3723; the 999 milliseconds must not round it up to 3724.
    EXPECT_EQ(SekunderAfTid(EncodeTime(1, 2, 3, 999)), 3723);
    EXPECT_EQ(SekunderAfTid(EncodeDateTime(2000, 1, 1, 23, 59, 59)), 86399);
    EXPECT_EQ(SekunderAfTid(0.0), 0);
}

TEST(MaanedKode, MonthThenFourDigitYear) {
    EXPECT_EQ(MaanedKode(EncodeDate(1999, 3, 14)), "031999");
    EXPECT_EQ(MaanedKode(EncodeDate(2000, 12, 31)), "122000");
    EXPECT_EQ(MaanedKode(EncodeDate(1, 1, 1)), "010001");
    EXPECT_EQ(MaanedKode(EncodeDate(987, 10, 5)), "100987");
    // Late on the last day must still give December, so the time of day may not push the date
    // forward.
    EXPECT_EQ(MaanedKode(EncodeDate(9999, 12, 31) + 0.99), "129999");
}

TEST(DageIMaaned, GregorianLeapYears) {
    EXPECT_EQ(DageIMaaned(EncodeDate(2000, 2, 10)), 29);
    // 1900 divides by 100 but not by 400 and has no leap day, while 2000 has one.
    EXPECT_EQ(DageIMaaned(EncodeDate(1900, 2, 10)), 28);
    EXPECT_EQ(DageIMaaned(EncodeDate(2004, 2, 1)), 29);
    EXPECT_EQ(DageIMaaned(EncodeDate(1999, 4, 30)), 30);
    EXPECT_EQ(DageIMaaned(EncodeDate(1999, 12, 1)), 31);
}

// From 15 January, one month leads to 15 February and the day before is the 14th. If the target
// month lacks the day, its last day is the end, with no day taken off: 31 January gives 28
// February.
TEST(PeriodeSlut, DayBeforeSameDayNMonthsLater) {
    struct Case {
        int n;
        CivilDate start;
        CivilDate end;
    } cases[] = {
        {1, {1999, 1, 15}, {1999, 2, 14}},  {1, {1999, 1, 1}, {1999, 1, 31}},
        {1, {1999, 1, 31}, {1999, 2, 28}},  {12, {1999, 3, 1}, {2000, 2, 29}},
        {12, {1999, 1, 1}, {1999, 12, 31}}, {1, {1999, 3, 31}, {1999, 4, 30}},
        {2, {1999, 12, 1}, {2000, 1, 31}},  {1, {2000, 1, 31}, {2000, 2, 29}},
        {1, {2000, 2, 1}, {2000, 2, 29}},   {1, {1999, 12, 15}, {2000, 1, 14}},
        {3, {2000, 11, 30}, {2001, 2, 28}}, {1, {1999, 12, 1}, {1999, 12, 31}},
    };
    for (const auto& c : cases) {
        const TDateTime end = PeriodeSlut(c.n, EncodeDate(c.start.year, c.start.month, c.start.day));
        EXPECT_EQ(DecodeDate(end), c.end)
            << c.n << " " << c.start.year << "-" << c.start.month << "-" << c.start.day;
    }
}

TEST(NavnTilNoegle, EscapesAndReadsBack) {
    // A space becomes a bare underscore, so a real underscore needs a backslash before it, or it
    // would read back as a space. The backslash is doubled for the same reason.
    EXPECT_EQ(NavnTilNoegle("Net 2=a_b\\c"), "Net_2\\-a\\_b\\\\c");
    EXPECT_EQ(NavnTilNoegle("mail@host"), "mail\\Ahost");
    EXPECT_EQ(ForbindelsesNoegle("Min udbyder"), "KM_Min_udbyder");
    for (const char* name : {"Net 2=a_b\\c", "a@b c", "__  \\\\", "Tele Danmark Internet", "æøå _=@"}) {
        EXPECT_EQ(NoegleTilNavn(NavnTilNoegle(name)), name) << name;
    }
}

TEST(AabnDokument, GoesThroughTheShell) {
    test::RecordingShell shell;
    // Even when the shell answers false, the path must have been handed over unchanged and only
    // once.
    shell.openResult = false;
    AabnDokument(shell, "/usr/share/kaldometer/html/1.htm");
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], "/usr/share/kaldometer/html/1.htm");
}
