/*
 * Covers password hashing through a loadable crypto module, both with the program's limits and
 * with the cheapest ones. The text from Hash goes back into Verify, or into a user list that
 * FindBrugerMedKode searches for the entry matching a password, answering with its index or -1. A
 * recording dialog object shows whether the user was told of a problem.
 */
#include <gtest/gtest.h>

#include "platform/sodium/SodiumPasswordHasher.h"
#include "settings/Bruger.h"
#include "support/Fakes.h"

namespace km::platform {
namespace {

TEST(SodiumPasswordHasher, ProgramLimitsGiveASaltedArgon2idHash) {
    const SodiumPasswordHasher hasher; // the limits the program uses
    const std::string h = hasher.Hash("Hemmelig42");
    // With start position 0, rfind can match only at offset 0, so this is a starts-with check.
    EXPECT_EQ(h.rfind("$argon2id$", 0), 0u) << h;
    EXPECT_NE(h.find("m=65536"), std::string::npos) << h; // 64 MiB: interactive
    EXPECT_EQ(h.find("Hemmelig42"), std::string::npos);
    EXPECT_TRUE(hasher.Verify(h, "Hemmelig42"));
    EXPECT_FALSE(hasher.Verify(h, "hemmelig42"));
}

TEST(SodiumPasswordHasher, VerifiesExactTextsOnly) {
    const SodiumPasswordHasher hasher(SodiumPasswordHasher::Cheapest());
    const std::string a = hasher.Hash("æøå");
    const std::string b = hasher.Hash("æøå");
    EXPECT_NE(a, b); // a fresh salt each time
    EXPECT_TRUE(hasher.Verify(a, "æøå"));
    EXPECT_TRUE(hasher.Verify(b, "æøå"));
    EXPECT_FALSE(hasher.Verify(a, "æø"));
    EXPECT_FALSE(hasher.Verify(a, "æøå "));
    const std::string tom = hasher.Hash("");
    EXPECT_TRUE(hasher.Verify(tom, ""));
    EXPECT_FALSE(hasher.Verify(tom, " "));
    // A hash made with other limits still verifies: they are part of the hash text.
    EXPECT_TRUE(SodiumPasswordHasher().Verify(a, "æøå"));
    EXPECT_FALSE(hasher.Verify("", ""));
    EXPECT_FALSE(hasher.Verify("fake$1$abc", "abc"));
    // Losing its last four characters leaves the hash text with a proper beginning but an
    // incomplete end, which must give false and not a match on the part that is left.
    EXPECT_FALSE(hasher.Verify(a.substr(0, a.size() - 4), "æøå"));
}

TEST(SodiumPasswordHasher, ChecksUsersThroughTheModuleBesideTheProgram) {
    ASSERT_NE(LaesKodeModul(), nullptr);
    test::RecordingDialogs dialogs;
    const SodiumPasswordHasher hasher(SodiumPasswordHasher::Cheapest(), &dialogs);
    const TBrugere brugere{{"Anna", hasher.Hash("anna1"), "1111111"}, {"Bo", hasher.Hash("bo2"), "0000000"}};
    EXPECT_EQ(FindBrugerMedKode(brugere, "bo2", 0, hasher), 1);
    EXPECT_EQ(FindBrugerMedKode(brugere, "anna1", 0, hasher), 0);
    // The start of a password is not enough: "anna" must not match the hash of "anna1".
    EXPECT_EQ(FindBrugerMedKode(brugere, "anna", 0, hasher), -1);
    EXPECT_EQ(FindBrugerMedKode(brugere, "", 0, hasher), -1);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(SodiumPasswordHasher, WithoutItsModuleNoPasswordIsAcceptedAndTheUserIsToldOnce) {
    const SodiumPasswordHasher med(SodiumPasswordHasher::Cheapest());
    // The hashes come from a hasher that has its module, so the failures below are due to the
    // missing module alone.
    const TBrugere brugere{{"Anna", med.Hash("anna1"), "1111111"}, {"Bo", med.Hash("bo2"), "1111111"}};
    test::RecordingDialogs dialogs;
    const SodiumPasswordHasher uden(SodiumPasswordHasher::Cheapest(), &dialogs, "kaldometer-findes-ikke.so");
    EXPECT_EQ(FindBrugerMedKode(brugere, "anna1", 0, uden), -1);
    EXPECT_EQ(FindBrugerMedKode(brugere, "bo2", 0, uden), -1);
    EXPECT_FALSE(uden.Verify(brugere[0].KodeHash, "anna1"));
    EXPECT_EQ(uden.Hash("ny"), "");
    // Four calls above needed the module, two searches, one Verify and one Hash, yet only one
    // message may appear.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("kaldometer-findes-ikke.so mangler"), std::string::npos)
        << dialogs.shown[0].text;
    EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Error);
}

} // namespace
} // namespace km::platform
