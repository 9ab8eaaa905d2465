#include <gtest/gtest.h>

#include <cstdint>

#include "common/Text.h"
#include "settings/Krypt.h"
#include "support/Fakes.h"

using namespace km;

namespace {

bool KunCifre(const std::string& s) {
    return s.find_first_not_of("0123456789") == std::string::npos;
}

// Decodes by the published rule alone (groups of five, minus the addend, little-endian words) to find
// the addend from a known text: any implementation must agree with itself on it.
std::uint32_t Gruppe(const std::string& cifre, std::size_t k) {
    return static_cast<std::uint32_t>(std::stoul(cifre.substr(5 * k, 5)));
}

} // namespace

TEST(Krypt, EmptyTextIs25DigitsAndReadsBackEmpty) {
    test::FakeClock clock;
    const std::string c = KrypterKode("", clock);
    EXPECT_EQ(c.size(), 25u);
    EXPECT_TRUE(KunCifre(c));
    EXPECT_EQ(DekrypterKode(c), "");
    // The padding comes from the tick count, so two moments differ.
    clock.Advance(12345);
    EXPECT_NE(KrypterKode("", clock), c);
}

TEST(Krypt, TextsRoundTripWithTheirLengths) {
    test::FakeClock clock;
    struct Tilfaelde {
        std::string tekst;
        std::size_t cifre;
    };
    const std::vector<Tilfaelde> tilfaelde = {
        {"a", 25},
        {"hemmelig", 25},
        {"123456789", 25},
        {"1234567890", 30},  // n = 12
        {"12345678901", 30}, // n = 12
        {"æøå ÆØ ÿ€", 25},   // Windows-1252 bytes up to 0xFF
        {"ÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿ", 45},
        {std::string(254, 'k'), 640},
        {std::string(255, 'z'), 640},
    };
    for (const auto& t : tilfaelde) {
        const std::string c = KrypterKode(t.tekst, clock);
        EXPECT_EQ(c.size(), t.cifre) << t.tekst;
        EXPECT_TRUE(KunCifre(c));
        EXPECT_EQ(DekrypterKode(c), t.tekst) << t.tekst;
    }
}

TEST(Krypt, GroupsAreLittleEndianWordsPlusOneAddend) {
    test::FakeClock clock;
    const std::string c = KrypterKode("AB", clock); // bytes 02 'A' 'B' 'A' 'B' 'A' ...
    const std::uint32_t addend = Gruppe(c, 0) - (2 + 256u * 'A');
    EXPECT_LT(addend, 65536u);
    EXPECT_EQ(Gruppe(c, 1), 'B' + 256u * 'A' + addend);
    EXPECT_EQ(Gruppe(c, 2), 'B' + 256u * 'A' + addend);
    // Short texts repeat themselves as padding.
    EXPECT_EQ(c.substr(5, 5), c.substr(10, 5));
}

TEST(Krypt, MalformedDigitsGiveAnEmptyText) {
    EXPECT_EQ(DekrypterKode(""), "");
    EXPECT_EQ(DekrypterKode("12a45123451234512345"), "");
}
