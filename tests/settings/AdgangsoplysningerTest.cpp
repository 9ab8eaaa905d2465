/*
 * Checks how a connection's user name, password and save choice are split between the settings and
 * the secret store. Saving puts the name and the choice in the connection's section and the
 * password in the secret store; reading joins them again. Scrambled passwords found in the
 * settings are moved to the secret store, either when their connection is read or for all
 * connections at once. When the keyring is unavailable, the fallback store holds the password for
 * as long as that object lives, which the tests show by making a second one.
 */
#include <gtest/gtest.h>

#include "common/Faelles.h"
#include "settings/Adgangsoplysninger.h"
#include "settings/Krypt.h"
#include "settings/MemoryRegistry.h"
#include "support/FakeSecretStore.h"
#include "support/Fakes.h"

using namespace km;

namespace {

// The order of the members matters: store refers to registry and clock, and secrets wraps keyring,
// so what is referred to must be declared first.
struct KodeFixture : ::testing::Test {
    MemoryRegistry registry;
    test::FakeClock clock;
    SettingsStore store{registry, clock};
    test::FakeSecretStore keyring;
    FallbackSecretStore secrets{keyring};
    const std::string forb = "Tele Net";
    const std::string sektion = ForbindelsesNoegle("Tele Net");

    // Every value of every key of the hive, with the bytes of binary values.
    std::string AltIHive() {
        std::string alt;
        // A std::function held by name, because the lambda calls itself for each subkey.
        std::function<void(const std::string&)> gaa = [&](const std::string& sti) {
            for (const auto& v : registry.ValueNames(sti)) {
                alt += v + "=" + registry.ReadString(sti, v).value_or("");
                if (const auto b = registry.ReadBinary(sti, v)) {
                    alt.append(b->begin(), b->end());
                }
                alt += "\n";
            }
            for (const auto& k : registry.SubKeys(sti)) {
                gaa(JoinKeyPath(sti, k));
            }
        };
        // The empty path is the root, so keys outside the connection's own section are searched as
        // well.
        gaa("");
        return alt;
    }
};

} // namespace

TEST_F(KodeFixture, SavedPasswordGoesToTheSecretStoreOnly) {
    const auto g = GemAdgangsoplysninger(store, secrets, forb, {" kunde@net ", "Pw-9182", true});
    EXPECT_TRUE(g.skrevet);
    EXPECT_FALSE(g.kodeKunDenneKoersel);
    EXPECT_EQ(store.ReadString(sektion, "Brugernavn", "?"), " kunde@net ");
    EXPECT_TRUE(store.ReadBool(sektion, "GemKode", false));
    // The value name is built from the trimmed user name, with @ written as \A: " kunde@net "
    // gives USER_kunde\Anet. Brugernavn itself keeps its spaces. The value exists but is empty, so
    // it records the user and not the password.
    EXPECT_TRUE(store.ValueExists(sektion, "USER_kunde\\Anet"));
    EXPECT_EQ(store.ReadString(sektion, "USER_kunde\\Anet", "?"), "");
    EXPECT_EQ(AltIHive().find("Pw-9182"), std::string::npos);
    // A piece from the middle of the scrambled form must be absent as well, not just the plain
    // text.
    EXPECT_EQ(AltIHive().find(KrypterKode("Pw-9182", clock).substr(5, 10)), std::string::npos);

    const auto l = LaesAdgangsoplysninger(store, secrets, forb);
    EXPECT_EQ(l.oplysninger.Brugernavn, " kunde@net ");
    EXPECT_EQ(l.oplysninger.Adgangskode, "Pw-9182");
    EXPECT_TRUE(l.oplysninger.GemKode);
    EXPECT_FALSE(l.lagerUtilgaengeligt);
}

TEST_F(KodeFixture, UnsavedPasswordIsDeletedAndNotRead) {
    GemAdgangsoplysninger(store, secrets, forb, {"kunde", "Pw", true});
    GemAdgangsoplysninger(store, secrets, forb, {"kunde", "Pw", false});
    std::string ud;
    // Reads inner directly, past the fallback store, to see what the keyring itself holds. The
    // account is the user name in upper case.
    EXPECT_EQ(keyring.inner.Read(forb, "KUNDE", ud), SecretResult::NotFound);
    const auto l = LaesAdgangsoplysninger(store, secrets, forb);
    EXPECT_FALSE(l.oplysninger.GemKode);
    EXPECT_EQ(l.oplysninger.Adgangskode, "");
}

TEST_F(KodeFixture, WithoutAKeyringThePasswordLastsThisRunOnly) {
    keyring.available = false;
    const auto g = GemAdgangsoplysninger(store, secrets, forb, {"kunde", "Pw-1", true});
    // The caller is told that the password was not saved for good, while reads through the same
    // secrets object still find it.
    EXPECT_TRUE(g.kodeKunDenneKoersel);
    EXPECT_EQ(AltIHive().find("Pw-1"), std::string::npos);
    EXPECT_EQ(LaesAdgangsoplysninger(store, secrets, forb).oplysninger.Adgangskode, "Pw-1");

    // The next run has no memory of it, and says why the field is empty.
    FallbackSecretStore naesteKoersel{keyring};
    const auto l = LaesAdgangsoplysninger(store, naesteKoersel, forb);
    EXPECT_EQ(l.oplysninger.Adgangskode, "");
    EXPECT_TRUE(l.lagerUtilgaengeligt);
}

TEST_F(KodeFixture, UserNamesShareASecretAsTheirValueNameDoes) {
    GemAdgangsoplysninger(store, secrets, forb, {"Kunde", "Pw", true});
    // Case and outer spaces do not count: "KUNDE " finds the secret saved for "Kunde".
    store.WriteString(sektion, "Brugernavn", "KUNDE ");
    EXPECT_EQ(LaesAdgangsoplysninger(store, secrets, forb).oplysninger.Adgangskode, "Pw");
}

TEST_F(KodeFixture, OldScrambledPasswordsMoveIntoTheSecretStore) {
    store.WriteString(sektion, "Brugernavn", "kunde");
    store.WriteBool(sektion, "GemKode", true);
    store.WriteString(sektion, "USER_kunde", KrypterKode("gammel", clock));
    store.WriteString(sektion, "USER_anden_bruger", KrypterKode("andet", clock));

    const auto l = LaesAdgangsoplysninger(store, secrets, forb);
    EXPECT_EQ(l.oplysninger.Adgangskode, "gammel");
    // Reading one user moves the old passwords of the whole section, so both are counted although
    // only kunde's is returned.
    EXPECT_EQ(l.gamle.fundet, 2);
    EXPECT_EQ(l.gamle.kunDenneKoersel, 0);
    // The moved values are emptied, not deleted: a missing value would have given the default "?".
    EXPECT_EQ(store.ReadString(sektion, "USER_kunde", "?"), "");
    EXPECT_EQ(store.ReadString(sektion, "USER_anden_bruger", "?"), "");
    std::string ud;
    ASSERT_EQ(keyring.inner.Read(forb, "ANDEN_BRUGER", ud), SecretResult::Ok);
    EXPECT_EQ(ud, "andet");
    // The second read finds nothing left to move and must get the password from the secret store.
    EXPECT_EQ(LaesAdgangsoplysninger(store, secrets, forb).oplysninger.Adgangskode, "gammel");
}

TEST_F(KodeFixture, WithoutAKeyringAnOldPasswordLeavesTheSettingsAndIsKeptForThisRunOnly) {
    store.WriteString(sektion, "Brugernavn", "kunde");
    store.WriteBool(sektion, "GemKode", true);
    store.WriteString(sektion, "USER_kunde", KrypterKode("gammel", clock));
    // Lies in another connection's section, so reading forb leaves it for FlytAlleGamleKoder.
    store.WriteString(ForbindelsesNoegle("Andet"), "USER_x", KrypterKode("andet", clock));
    keyring.available = false;

    const auto l = LaesAdgangsoplysninger(store, secrets, forb);
    EXPECT_EQ(l.oplysninger.Adgangskode, "gammel");
    EXPECT_EQ(l.gamle.fundet, 1);
    // The old value is cleared even though the keyring refused it; from then on the password
    // exists in the fallback store alone.
    EXPECT_EQ(l.gamle.kunDenneKoersel, 1);
    const GamleKoder alle = FlytAlleGamleKoder(store, secrets);
    EXPECT_EQ(alle.fundet, 1) << "the read one went already";
    EXPECT_EQ(alle.kunDenneKoersel, 1);
    EXPECT_EQ(AltIHive().find(KrypterKode("gammel", clock).substr(0, 10)), std::string::npos);
    EXPECT_EQ(AltIHive().find(KrypterKode("andet", clock).substr(0, 10)), std::string::npos);

    const auto igen = LaesAdgangsoplysninger(store, secrets, forb);
    EXPECT_EQ(igen.oplysninger.Adgangskode, "gammel") << "this run still has it";
    // Emptied values no longer count as old passwords, so a move is not repeated.
    EXPECT_EQ(igen.gamle.fundet, 0);
    FallbackSecretStore naesteKoersel{keyring};
    EXPECT_EQ(LaesAdgangsoplysninger(store, naesteKoersel, forb).oplysninger.Adgangskode, "");
}

TEST_F(KodeFixture, MovingEverySectionAndForgettingOne) {
    store.WriteString(ForbindelsesNoegle("A"), "USER_x", KrypterKode("ax", clock));
    store.WriteString(ForbindelsesNoegle("B C"), "USER_y", KrypterKode("by", clock));
    // Has the name and form of an old password but stands outside the connection sections, so the
    // move must leave it alone.
    store.WriteString("Start", "USER_z", KrypterKode("not a connection", clock));
    EXPECT_EQ(FlytAlleGamleKoder(store, secrets).kunDenneKoersel, 0);
    std::string ud;
    ASSERT_EQ(keyring.inner.Read("B C", "Y", ud), SecretResult::Ok);
    EXPECT_EQ(ud, "by");
    EXPECT_NE(store.ReadString("Start", "USER_z", ""), "");

    // Forgetting one connection removes its secret and leaves that of "B C".
    GlemAdgangskoder(store, secrets, "A");
    EXPECT_EQ(keyring.inner.Read("A", "X", ud), SecretResult::NotFound);
    EXPECT_EQ(keyring.inner.Read("B C", "Y", ud), SecretResult::Ok);
}
