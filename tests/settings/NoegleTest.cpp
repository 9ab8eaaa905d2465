/*
 * Reads and writes settings through typed key constants, which carry the value's name and its
 * default, and compares the result with the raw text in the registry. Laes falls back on the
 * default when the value is missing or cannot be read as its type, and Gem stores forms that the
 * plain reads understand. The fixture supplies the store, the registry beneath it and the clock.
 */
#include <gtest/gtest.h>

#include "settings/Noegler.h"
#include "support/StoreFixture.h"

using namespace km;

namespace {

constexpr HeltalsNoegle kTal{"Tal", 7};
constexpr FlagNoegle kFlag{"Flag", true};
constexpr TekstNoegle kTekst{"Tekst", "std"};
// The empty default stands for today: a missing or malformed date reads as the clock's current
// day.
constexpr DatoNoegle kDato{"Dato", {}};
// Names its own section, so Laes and Gem take no section for it.
constexpr FastNoegle<std::int32_t> kFastTal{"Fast", {"Tal", -4}};

using NoegleFixture = test::StoreFixture;

} // namespace

TEST_F(NoegleFixture, MissingOrMalformedValuesReadAsTheKeysDefault) {
    EXPECT_EQ(store.Laes("S", kTal), 7);
    EXPECT_TRUE(store.Laes("S", kFlag));
    EXPECT_EQ(store.Laes("S", kTekst), "std");
    EXPECT_EQ(store.Laes("S", kDato), clock.Today());
    EXPECT_EQ(store.Laes(kFastTal), -4);

    store.WriteString("S", "Tal", "x");
    store.WriteString("S", "Flag", "ja");
    store.WriteString("S", "Dato", "ikke en dato");
    EXPECT_EQ(store.Laes("S", kTal), 7);
    EXPECT_TRUE(store.Laes("S", kFlag));
    EXPECT_EQ(store.Laes("S", kDato), clock.Today());
}

// The keys write the forms the plain reads and the settings backup have always used.
TEST_F(NoegleFixture, WritesKeepTheStoredForms) {
    const std::string sti = store.KeyPath("S");
    ASSERT_TRUE(store.Gem("S", kTal, 42));
    ASSERT_TRUE(store.Gem("S", kFlag, false));
    ASSERT_TRUE(store.Gem("S", kTekst, "tekst"));
    ASSERT_TRUE(store.Gem("S", kDato, EncodeDate(2001, 2, 3)));
    ASSERT_TRUE(store.Gem(kFastTal, 5));
    EXPECT_EQ(registry.ReadString(sti, "Tal"), "42");
    EXPECT_EQ(registry.ReadString(sti, "Flag"), "0");
    EXPECT_EQ(registry.ReadString(sti, "Tekst"), "tekst");
    EXPECT_EQ(store.ReadDate("S", "Dato"), EncodeDate(2001, 2, 3));
    EXPECT_EQ(registry.ReadString(store.KeyPath("Fast"), "Tal"), "5");

    EXPECT_EQ(store.Laes("S", kTal), 42);
    EXPECT_FALSE(store.Laes("S", kFlag));
    EXPECT_EQ(store.Laes("S", kTekst), "tekst");
    EXPECT_TRUE(store.Findes("S", kTal));
    EXPECT_FALSE(store.Findes("Andet", kTal));
}

TEST_F(NoegleFixture, AnEndingCompletesTheName) {
    // The last argument completes the stored name, giving "BilligTid 0199" here and "Sti3" below;
    // another ending, or none, names a different value.
    ASSERT_TRUE(store.Gem("S", noegler::forbindelse::BilligTid, 90, "0199"));
    ASSERT_TRUE(store.Gem("S", noegler::forbindelse::ProgramSti, "/bin/true", "3"));
    EXPECT_EQ(registry.ReadString(store.KeyPath("S"), "BilligTid 0199"), "90");
    EXPECT_EQ(registry.ReadString(store.KeyPath("S"), "Sti3"), "/bin/true");
    EXPECT_EQ(store.Laes("S", noegler::forbindelse::BilligTid, "0199"), 90);
    EXPECT_EQ(store.Laes("S", noegler::forbindelse::BilligTid, "0299"), 0);
    EXPECT_EQ(store.Laes("S", noegler::forbindelse::ProgramSti), "");
}
