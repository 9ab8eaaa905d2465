#include <gtest/gtest.h>

#include "platform/sodium/SodiumPasswordHasher.h"

namespace km::platform {
namespace {

TEST(SodiumPasswordHasher, ProgramLimitsGiveASaltedArgon2idHash) {
    const SodiumPasswordHasher hasher; // the limits the program uses
    const std::string h = hasher.Hash("Hemmelig42");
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
    EXPECT_FALSE(hasher.Verify(a.substr(0, a.size() - 4), "æøå"));
}

} // namespace
} // namespace km::platform
