/*
 * Lays out a small copy of the per-interface statistics folders in a temporary directory and
 * checks that the counter reader, given it as root, returns both byte counts for ppp0 and no value
 * for unusable names or contents.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/posix/LinkTaellere.h"
#include "support/TempDir.h"

namespace {

void Skriv(const std::filesystem::path& fil, const std::string& tekst) {
    std::filesystem::create_directories(fil.parent_path());
    std::ofstream(fil) << tekst;
}

TEST(LinkTaellere, ReadsBothCountersOfAnInterfaceAndNothingElse) {
    const km::test::TempDir dir;
    Skriv(dir.path / "ppp0/statistics/rx_bytes", "20971520\n");
    Skriv(dir.path / "ppp0/statistics/tx_bytes", "1048576\n");
    Skriv(dir.path / "wwan0/statistics/rx_bytes", "5\n"); // no tx_bytes
    Skriv(dir.path / "bad0/statistics/rx_bytes", "-1\n");
    Skriv(dir.path / "bad0/statistics/tx_bytes", "1\n");
    Skriv(dir.path / "statistics/rx_bytes", "1\n"); // reached only through a name that is a path
    Skriv(dir.path / "statistics/tx_bytes", "1\n");
    const std::string root = dir.path.string();
    const std::optional<km::RasLinkBytes> ppp = km::platform::LaesLinkTaellere("ppp0", root);
    ASSERT_TRUE(ppp);
    EXPECT_EQ(ppp->received, 20971520u);
    EXPECT_EQ(ppp->sent, 1048576u);
    // The last five must fail by the name alone: "" and "." would lead to the files directly under
    // root, and "ppp0/../ppp0" to the valid counters read above.
    for (const char* navn :
         {"wwan0", "bad0", "gone0", "", ".", "..", "ppp0/../ppp0", "an-interface-name-too-long"}) {
        SCOPED_TRACE(navn);
        EXPECT_FALSE(km::platform::LaesLinkTaellere(navn, root));
    }
}

} // namespace
