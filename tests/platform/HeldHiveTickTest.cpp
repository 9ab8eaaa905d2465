// The meter on the real settings hive while another program holds it in a write transaction.

#include <gtest/gtest.h>

#include <chrono>

#include <sqlite3.h>

#include "platform/sqlite/SqliteRegistry.h"
#include "support/MaaleRig.h"

namespace km {
namespace {

// Ticks while the hive is held neither freeze the meter (each write gives up quickly) nor lose the
// interval's backup: the first tick after the other program lets go writes the newest state, and the
// call ends with all of its seconds.
TEST(HeldHive, BackupsWaitForTheHiveWithoutFreezingAndCatchUpWithTheNewestState) {
    test::TempDir hiveDir;
    const std::string file = hiveDir.File("kaldometer.hive");
    auto opened = platform::SqliteRegistry::Open(file);
    ASSERT_TRUE(opened.registry) << opened.error;
    test::MaaleRig rig(EncodeDateTime(2000, 3, 15, 12, 0, 0), opened.registry.get());
    TTakstOrdning ordning;
    ordning.Taksttype = TakstArt::I;
    rig.Ordning(ordning);
    rig.store.WriteInteger("Start", "BUSekunder", 10);
    rig.Ring();
    rig.Koer(12000);
    ASSERT_EQ(rig.Backup("Sek"), "10");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto before = std::chrono::steady_clock::now();
    rig.Koer(13000); // seconds 13..25: the backup of second 20 cannot be written
    // Thirteen ticks; with a wait of seconds per write this took minutes. Generous for a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(8));
    EXPECT_EQ(rig.Backup("Sek"), "10") << "nothing was written while the hive was held";

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    rig.Koer(1000);
    EXPECT_EQ(rig.Backup("Sek"), "26") << "the next tick writes the newest state";
    EXPECT_EQ(rig.Backup("Tid"), "00:00:26");
    EXPECT_EQ(rig.Backup("Registreret"), "0");

    rig.LaegPaa();
    const std::vector<TOpkald> opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Sek, 26);
    EXPECT_EQ(rig.Backup("Registreret"), "1");
}

} // namespace
} // namespace km
