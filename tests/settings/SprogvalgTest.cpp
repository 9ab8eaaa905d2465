/*
 * Checks how the language is chosen: a stored number decides first, the locale's language stands
 * in when that number is absent or unknown, and command-line names are matched separately.
 */
#include <gtest/gtest.h>

#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "settings/Sprogvalg.h"
#include "support/Fakes.h"

using namespace km;

TEST(Sprogvalg, TheStoredChoiceOverridesTheLocaleAndAnUnknownOneFollowsIt) {
    struct Case {
        std::int32_t gemt;
        Sprog fraMiljoe;
        Sprog sprog;
    } cases[] = {
        {0, Sprog::Dansk, Sprog::Dansk},   {0, Sprog::Engelsk, Sprog::Engelsk},
        {1, Sprog::Engelsk, Sprog::Dansk}, {2, Sprog::Dansk, Sprog::Engelsk},
        {3, Sprog::Dansk, Sprog::Dansk},   {-1, Sprog::Engelsk, Sprog::Engelsk},
    };
    // 1 forces Danish and 2 forces English; 0, 3 and -1 give back the locale's language.
    for (const auto& c : cases) {
        EXPECT_EQ(SprogAfValg(c.gemt, c.fraMiljoe), c.sprog) << c.gemt;
    }
}

TEST(Sprogvalg, ReadFromStartAndTheLocalesWhenNothingIsStored) {
    MemoryRegistry registry;
    test::FakeClock clock;
    SettingsStore store(registry, clock);
    EXPECT_EQ(SprogAfIndstillinger(store, Sprog::Engelsk), Sprog::Engelsk);
    ASSERT_TRUE(store.WriteInteger("Start", "Sprog", 1));
    EXPECT_EQ(SprogAfIndstillinger(store, Sprog::Engelsk), Sprog::Dansk);
}

TEST(Sprogvalg, TheCommandLineNamesDanishOrEnglishOnly) {
    EXPECT_EQ(SprogAfNavn("da"), Sprog::Dansk);
    EXPECT_EQ(SprogAfNavn("en"), Sprog::Engelsk);
    // The match is exact: upper case, a region suffix or a longer word gives no language instead
    // of a guess.
    for (const char* navn : {"", "DA", "da_DK", "de", "english"}) {
        EXPECT_EQ(SprogAfNavn(navn), std::nullopt) << navn;
    }
}
