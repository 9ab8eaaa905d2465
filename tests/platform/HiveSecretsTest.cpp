/*
 * Puts passwords through the settings code into a real hive file, then searches the raw bytes of
 * its folder for them. One scope plants an old scrambled value; a second saves users and a
 * connection's login, and reads the old value so that it moves out. The scan runs after both
 * scopes have ended. The hive is then opened once more to show that users and the moved password
 * can still be found.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/Faelles.h"
#include "common/Text.h"
#include "platform/sodium/SodiumPasswordHasher.h"
#include "platform/sqlite/SqliteRegistry.h"
#include "settings/Adgangsoplysninger.h"
#include "settings/Bruger.h"
#include "settings/Krypt.h"
#include "support/FakeSecretStore.h"
#include "support/Fakes.h"

namespace km::platform {
namespace {

// Every byte of every file in the folder (hive, its journal and WAL).
std::string AlleBytes(const QString& folder) {
    std::string alt;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(f.absoluteFilePath());
        // A file that cannot be opened adds nothing and gives no error, so a check for absence
        // means something only after known contents have been found.
        if (file.open(QIODevice::ReadOnly)) {
            alt += file.readAll().toStdString();
        }
    }
    return alt;
}

TEST(HiveSecrets, TheHiveFileHoldsNoPasswordInAnyForm) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = (dir.path() + "/kaldometer.hive").toStdString();
    test::FakeClock clock;
    const SodiumPasswordHasher hasher(SodiumPasswordHasher::Cheapest());
    test::FakeSecretStore keyring;
    const std::string brugerKode = "Brugerkode7";
    const std::string opkaldKode = "Opkaldskode8";
    const std::string gammelKode = "Gammelkode9";
    const std::string gammelt = KrypterKode(gammelKode, clock);
    {
        // An old scrambled value, as a restored backup brings it, already on disk before this run.
        auto open = SqliteRegistry::Open(file);
        ASSERT_TRUE(open.registry) << open.error;
        SettingsStore store(*open.registry, clock);
        store.WriteString(ForbindelsesNoegle("Gammel"), "Brugernavn", "ole");
        store.WriteBool(ForbindelsesNoegle("Gammel"), "GemKode", true);
        store.WriteString(ForbindelsesNoegle("Gammel"), "USER_ole", gammelt);
    }
    // Shows that the scan finds the scrambled value while it is on disk. Without this, the later
    // checks for its absence would pass even if it had not been written.
    ASSERT_NE(AlleBytes(dir.path()).find(gammelt), std::string::npos);
    {
        auto open = SqliteRegistry::Open(file);
        ASSERT_TRUE(open.registry) << open.error;
        SettingsStore store(*open.registry, clock);
        ASSERT_TRUE(GemBrugere(
            store, {{"Anna", hasher.Hash(brugerKode), "11111"}, {"Bo", hasher.Hash("æblegrød"), "00000"}}));
        FallbackSecretStore secrets(keyring);
        const auto g = GemAdgangsoplysninger(store, secrets, "Net", {"kunde", opkaldKode, true});
        ASSERT_TRUE(g.skrevet);
        // Reading moves the old value out.
        EXPECT_EQ(LaesAdgangsoplysninger(store, secrets, "Gammel").oplysninger.Adgangskode, gammelKode);
    }
    const std::string bytes = AlleBytes(dir.path());
    ASSERT_NE(bytes.find("Brugere"), std::string::npos); // the scan sees the hive's contents
    for (const std::string& kode : {brugerKode, opkaldKode, gammelKode, std::string("æblegrød")}) {
        // The two encodings differ for "æblegrød": æ is C3 A6 in UTF-8 but E6 in code page 1252,
        // so one search would miss the other form.
        EXPECT_EQ(bytes.find(kode), std::string::npos) << kode;
        EXPECT_EQ(bytes.find(Utf8ToCp1252(kode)), std::string::npos) << kode;
    }
    // Searching for a 20-character prefix also finds a copy whose tail has been overwritten.
    EXPECT_EQ(bytes.find(KrypterKode(opkaldKode, clock).substr(0, 20)), std::string::npos);
    EXPECT_EQ(bytes.find(gammelt.substr(0, 20)), std::string::npos) << "the moved value lingers in the file";

    // And what is there still works.
    auto open = SqliteRegistry::Open(file);
    ASSERT_TRUE(open.registry);
    SettingsStore store(*open.registry, clock);
    const TBrugere brugere = LaesBrugere(store);
    ASSERT_EQ(brugere.size(), 2u);
    // The result is the user's position in the saved order, Anna 0 and Bo 1.
    EXPECT_EQ(FindBrugerMedKode(brugere, brugerKode, 1, hasher), 0);
    EXPECT_EQ(FindBrugerMedKode(brugere, "æblegrød", 0, hasher), 1);
    std::string ud;
    // Reads the fake behind FallbackSecretStore directly, so the password must have reached the
    // inner store.
    ASSERT_EQ(keyring.inner.Read("Gammel", "OLE", ud), SecretResult::Ok);
    EXPECT_EQ(ud, gammelKode);
}

} // namespace
} // namespace km::platform
