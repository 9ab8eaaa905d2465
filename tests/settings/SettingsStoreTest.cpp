/*
 * Checks how the settings store maps typed values onto the registry beneath it and reads them
 * back. Each test writes through the store or straight into the registry, then reads through
 * either one to pin both the stored form and the result. Integers, booleans and text are kept as
 * strings and dates as eight raw bytes. A value that is missing or unusable gives the default,
 * which for dates is the current day.
 */
#include <gtest/gtest.h>

#include "settings/SettingsStore.h"
#include "support/StoreFixture.h"

using namespace km;
using test::StoreFixture;

TEST_F(StoreFixture, ValuesAreStringsBelowTheRoot) {
    store.WriteInteger("Start", "LydTid", 15);
    store.WriteBool("Start", "Tray", true);
    store.WriteString("Takster\\TeleDanmark", "Takst1", "25,0");
    EXPECT_EQ(registry.ReadString("Software\\Tarnvig's Software\\Kaldometer\\Start", "LydTid"), "15");
    EXPECT_EQ(registry.ReadString("Software\\Tarnvig's Software\\Kaldometer\\Start", "Tray"), "1");
    EXPECT_EQ(store.ReadSubSections("Takster"), std::vector<std::string>{"TeleDanmark"});
    EXPECT_EQ(store.ReadString("TAKSTER\\teledanmark", "TAKST1", ""), "25,0");
}

TEST_F(StoreFixture, IntegersAndBooleansReadWithDefaults) {
    store.WriteString("Start", "A", "42");
    store.WriteString("Start", "B", "abc");
    store.WriteString("Start", "C", "7");
    store.WriteString("Start", "D", "0");
    // Above 2147483647, the largest 32-bit integer, so the read below must give the default 8 and
    // not a truncated number.
    store.WriteString("Start", "E", "99999999999");
    EXPECT_EQ(store.ReadInteger("Start", "A", 1), 42);
    EXPECT_EQ(store.ReadInteger("Start", "B", 5), 5);
    EXPECT_EQ(store.ReadInteger("Start", "Missing", -3), -3);
    EXPECT_EQ(store.ReadInteger("Start", "E", 8), 8);
    EXPECT_TRUE(store.ReadBool("Start", "C", false));
    EXPECT_FALSE(store.ReadBool("Start", "D", true));
    // Text that is no number yields whichever default is passed, hence the two reads with opposite
    // defaults.
    EXPECT_TRUE(store.ReadBool("Start", "B", true));
    EXPECT_FALSE(store.ReadBool("Start", "B", false));
}

TEST_F(StoreFixture, CaseIsIgnoredIncludingDanishLetters) {
    store.WriteBool("Start", "VisSamletData", false);
    EXPECT_FALSE(store.ReadBool("Start", "VisSamletdata", true));
    store.WriteInteger("Tilslut", "Højde", 300);
    EXPECT_EQ(store.ReadInteger("TILSLUT", "HØJDE", 0), 300);
    store.WriteInteger("Tilslut", "HØJDE", 310);
    // The second write finds the existing value and keeps its first spelling, so one name is
    // listed, not two.
    EXPECT_EQ(store.ReadSection("Tilslut"), std::vector<std::string>{"Højde"});
}

TEST_F(StoreFixture, EraseSectionTakesEverythingBelow) {
    store.WriteString("KM_A", "x", "1");
    store.WriteString("KM_A\\Deeper", "y", "2");
    store.WriteString("KM_B", "x", "1");
    EXPECT_TRUE(store.EraseSection("km_a"));
    EXPECT_EQ(store.ReadSections(), std::vector<std::string>{"KM_B"});
    EXPECT_EQ(store.ReadString("KM_A\\Deeper", "y", "gone"), "gone");
}

TEST_F(StoreFixture, BinaryDatesRoundTripAndFallBackToToday) {
    const TDateTime d = EncodeDateTime(1999, 12, 31, 23, 59, 58);
    store.WriteDate("Start", "StartDato", d);
    // Exact equality holds because the bits of the double are stored, with no rounding through
    // text.
    EXPECT_EQ(store.ReadDate("Start", "StartDato"), d);
    const auto bytes = registry.ReadBinary(store.KeyPath("Start"), "StartDato");
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(bytes->size(), 8u);
    // 1.0 as a little-endian double is 00 00 00 00 00 00 F0 3F.
    EXPECT_EQ(EncodeBinaryDate(1.0), (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));

    EXPECT_EQ(store.ReadDate("Start", "SlutDato"), EncodeDate(2000, 3, 15));
    registry.WriteBinary(store.KeyPath("Start"), "Kort", Bytes{1, 2, 3});
    EXPECT_EQ(store.ReadDate("Start", "Kort"), EncodeDate(2000, 3, 15));
    // A string value is not parsed as a date, even when it looks like one.
    store.WriteString("Start", "Tekst", "01-01-2000");
    EXPECT_EQ(store.ReadDate("Start", "Tekst"), EncodeDate(2000, 3, 15));
    // Eight bytes, so the length is right, but read as little-endian they are 0x7FF8000000000000,
    // a NaN, which must also fall back.
    registry.WriteBinary(store.KeyPath("Start"), "NaN", Bytes{0, 0, 0, 0, 0, 0, 0xF8, 0x7F});
    EXPECT_EQ(store.ReadDate("Start", "NaN"), EncodeDate(2000, 3, 15));
}

TEST_F(StoreFixture, RootBinaryValuesAreOutsideEverySection) {
    store.WriteBinaryData("B0", Bytes{1, 2, 3});
    Bytes out;
    ASSERT_TRUE(store.ReadBinaryData("b0", out));
    EXPECT_EQ(out, (Bytes{1, 2, 3}));
    EXPECT_TRUE(store.ReadSections().empty());
    EXPECT_FALSE(store.ReadBinaryData("B1", out));
}
