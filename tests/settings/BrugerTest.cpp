/*
 * Tests how users are kept as binary registry values B0, B1 and on, with their count under Start,
 * and how the input boxes add or edit a user in a list. The storage tests plant records byte by
 * byte or through GemBrugere and read them with LaesBrugere; FlytGamleBrugere converts
 * first-version records before they can be read. The input tests leave the registry alone: a
 * script answers the boxes, a recorder keeps the messages, and the TBrugere list is checked
 * directly. Passwords are checked through the hasher's Verify, since the list holds only hashes.
 */
#include <gtest/gtest.h>

#include "common/Text.h"
#include "settings/Bruger.h"
#include "settings/BrugerRedigering.h"
#include "settings/MemoryRegistry.h"
#include "support/FakePasswordHasher.h"
#include "support/Fakes.h"

using namespace km;

namespace {

const std::string kRoot = kSettingsRoot;

// Members are built in the order they are declared, so registry and clock must stay above store,
// whose initialiser takes both. googletest builds a new fixture for each test, so no record or
// count carries over.
struct BrugerFixture : ::testing::Test {
    MemoryRegistry registry;
    test::FakeClock clock;
    SettingsStore store{registry, clock};
    test::FakePasswordHasher hasher;

    // Hashes kode anew on each call, and the hasher can give a different hash for the same
    // password, as the editing test shows. Two users made with equal arguments may therefore
    // differ: compare with a copy of the list, or use Verify.
    TBruger Bruger(const std::string& navn, const std::string& kode, const std::string& ret) {
        return TBruger{navn, hasher.Hash(kode), ret};
    }
};

// A record built byte by byte from the layout, not by our own writer.
Bytes HaandlavetPost(const std::string& navnCp1252, const std::string& ret, const std::string& hash) {
    // The fields are a marker at 0, the name's length at 1 with 32 bytes from 2, the rights'
    // length at 34 with 8 bytes from 35, and the hash's length at 43 with 128 bytes from 44.
    // Unused bytes stay zero, which the comparison with DanBrugerPost needs. Nothing is
    // bounds-checked, so callers must keep each text within its field.
    Bytes p(172, 0);
    p[0] = 'H';
    p[1] = static_cast<std::uint8_t>(navnCp1252.size());
    for (std::size_t i = 0; i < navnCp1252.size(); ++i) {
        // The key follows the position within the text, not within the record, and the result
        // wraps modulo 256. For rights "111" the bytes are 49 - 11 = 38, 49 - 48 = 1 and 49 - 85 =
        // -36, stored as 220.
        p[2 + i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(navnCp1252[i]) - (i * 37 + 11));
    }
    p[34] = static_cast<std::uint8_t>(ret.size());
    for (std::size_t i = 0; i < ret.size(); ++i) {
        p[35 + i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(ret[i]) - (i * 37 + 11));
    }
    p[43] = static_cast<std::uint8_t>(hash.size());
    // The hash is stored as it is; only name and rights are scrambled.
    for (std::size_t i = 0; i < hash.size(); ++i) {
        p[44 + i] = static_cast<std::uint8_t>(hash[i]);
    }
    return p;
}

// A first-version record, byte by byte: three length-prefixed texts scrambled by position.
Bytes GammelPost(const std::string& navnCp1252, const std::string& kode, const std::string& ret) {
    // Each field is a length byte and its text: the name at 0 with room for 32, the password at 33
    // with room for 16, the rights at 50 with room for 8, which makes 59 bytes. The 0xEE filling
    // makes a reader that goes past a stated length show up as wrong text.
    Bytes p(59, 0xEE); // bytes after each text are unspecified
    const auto felt = [&p](std::size_t at, const std::string& t) {
        p[at] = static_cast<std::uint8_t>(t.size());
        for (std::size_t i = 0; i < t.size(); ++i) {
            p[at + 1 + i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(t[i]) - (i * 37 + 11));
        }
    };
    felt(0, navnCp1252);
    felt(33, kode);
    felt(50, ret);
    return p;
}

// Models a hasher that fails: an empty string from Hash means no hash could be made, and
// FlytGamleBrugere must then count the user as failed instead of storing a record without a hash.
class UdenHash : public PasswordHasher {
public:
    std::string Hash(const std::string&) const override { return {}; }
    bool Verify(const std::string&, const std::string&) const override { return false; }
};

} // namespace

// A first-version installation: its users keep names, passwords and rights, and no password stays readable.
TEST_F(BrugerFixture, FirstVersionUsersMoveToHashedRecords) {
    // The name is given in CP1252, where F8 is ø, and comes back as UTF-8. The hex escape ends at
    // r only because r is no hex digit; a letter from a to f there would become part of it.
    registry.WriteBinary(kRoot, "B0", GammelPost("S\xF8ren", "hemmelig", "1011"));
    registry.WriteBinary(kRoot, "B1", GammelPost("Ib", "", "00001"));
    Bytes skadet = GammelPost("Skadet", "x", "1");
    skadet[33] = 17; // a password of 17 characters cannot be
    registry.WriteBinary(kRoot, "B2", skadet);
    registry.WriteBinary(kRoot, "B3", GammelPost("Gammel", "glemt", "11111")); // beyond the count: not read
    store.WriteInteger("Start", "Brugere", 3);

    ASSERT_TRUE(LaesBrugere(store).empty()); // not of the current layout
    const FlyttedeBrugere f = FlytGamleBrugere(store, hasher);
    // Of the three counted records, B0 and B1 move. The damaged B2 is neither moved nor failed, so
    // it gives the user nothing to be told about.
    EXPECT_EQ(f.flyttet, 2);
    EXPECT_EQ(f.fejlet, 0);
    const TBrugere b = LaesBrugere(store);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].Navn, "Søren");
    EXPECT_EQ(b[0].Rettigheder, "10111");
    EXPECT_TRUE(hasher.Verify(b[0].KodeHash, "hemmelig"));
    EXPECT_EQ(b[1].Navn, "Ib");
    EXPECT_TRUE(hasher.Verify(b[1].KodeHash, ""));
    EXPECT_EQ(FindBrugerMedKode(b, "hemmelig", 1, hasher), 0);
    for (const char* navn : {"B0", "B1"}) {
        const auto post = registry.ReadBinary(kRoot, navn);
        ASSERT_TRUE(post);
        const std::string bytes(post->begin(), post->end());
        EXPECT_EQ(post->size(), kBrugerPostStoerrelse) << navn;
        EXPECT_EQ(bytes.find("hemmelig"), std::string::npos) << navn;
    }
    EXPECT_EQ(registry.ReadBinary(kRoot, "B2"), skadet); // nothing to move; it is not read either
    // A leftover beyond the count is deleted, because it still holds a password that can be
    // unscrambled. The count stays 3 although only two records are readable, so B2 keeps its
    // place.
    EXPECT_FALSE(registry.ValueExists(kRoot, "B3"));
    EXPECT_EQ(store.ReadInteger("Start", "Brugere", 0), 3);

    // Moved once: the next start finds nothing to tell.
    const FlyttedeBrugere igen = FlytGamleBrugere(store, hasher);
    EXPECT_EQ(igen.flyttet + igen.fejlet, 0);
    EXPECT_EQ(LaesBrugere(store), b);
}

// Without a hash nothing is lost: the records stay for the next start.
TEST_F(BrugerFixture, AFirstVersionUserStaysWhenItsPasswordCannotBeHashed) {
    const Bytes gammel = GammelPost("Ib", "kode", "10000");
    registry.WriteBinary(kRoot, "B0", gammel);
    store.WriteInteger("Start", "Brugere", 1);
    const FlyttedeBrugere f = FlytGamleBrugere(store, UdenHash());
    EXPECT_EQ(f.flyttet, 0);
    EXPECT_EQ(f.fejlet, 1);
    EXPECT_EQ(registry.ReadBinary(kRoot, "B0"), gammel);
    EXPECT_NE(FlyttedeBrugereTekst(f).find("kunne ikke flyttes"), std::string::npos);
}

TEST_F(BrugerFixture, RecordsRoundTripInListOrderWithTheCountInStart) {
    // Covers both ends of the ranges: an empty name with an empty password, and a name of 32
    // characters with a password of 16, the longest the input boxes accept.
    const TBrugere brugere = {Bruger("Søren Ærø", "hemmelig", "10101"), Bruger("", "", "00000"),
                              Bruger(std::string(32, 'x'), "1234567890123456", "11111")};
    ASSERT_TRUE(GemBrugere(store, brugere));
    EXPECT_EQ(registry.ReadString(kRoot + "\\Start", "Brugere"), "3");
    for (const char* navn : {"B0", "B1", "B2"}) {
        const auto post = registry.ReadBinary(kRoot, navn);
        ASSERT_TRUE(post);
        EXPECT_EQ(post->size(), kBrugerPostStoerrelse) << navn;
    }
    EXPECT_EQ(LaesBrugere(store), brugere);
    EXPECT_TRUE(hasher.Verify(LaesBrugere(store)[0].KodeHash, "hemmelig"));
}

TEST_F(BrugerFixture, RecordLayoutIsReadFromBytes) {
    registry.WriteBinary(kRoot, "B0", HaandlavetPost("\xC6gir", "01100", "fake$1$abc"));
    store.WriteInteger("Start", "Brugere", 1);
    const TBrugere b = LaesBrugere(store);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].Navn, "Ægir");
    EXPECT_EQ(b[0].Rettigheder, "01100");
    EXPECT_EQ(b[0].KodeHash, "fake$1$abc");
    // The writer must give exactly the hand-built bytes, zero padding included, so reader and
    // writer cannot drift from the layout together unnoticed.
    EXPECT_EQ(DanBrugerPost(b[0]), HaandlavetPost("\xC6gir", "01100", "fake$1$abc"));
}

// A record with four rights gets a 1 inserted before its last character: "1011" becomes "101" +
// "1" + "1". The old fourth right thus becomes the fifth, and the new fourth is granted to
// everyone, even to "0000". Rights are numbered from 1.
TEST_F(BrugerFixture, FourRightsGainTheTariffWizardRight) {
    registry.WriteBinary(kRoot, "B0", HaandlavetPost("Gammel", "1011", "fake$1$abc"));
    store.WriteInteger("Start", "Brugere", 1);
    const TBrugere b = LaesBrugere(store);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].Rettigheder, "10111");
    EXPECT_TRUE(HarRettighed(b[0], 4));
    EXPECT_TRUE(HarRettighed(b[0], 5));
    EXPECT_FALSE(HarRettighed(b[0], 2));
    EXPECT_EQ(OpgraderRettigheder("0000"), "00010");
    EXPECT_EQ(OpgraderRettigheder("10101"), "10101");
    // Only a text of four characters is upgraded; five are already current, and other lengths are
    // left as they are.
    EXPECT_EQ(OpgraderRettigheder("101"), "101");
}

TEST_F(BrugerFixture, OnlyTheCountedRecordsAreRead) {
    GemBrugere(store, {Bruger("A", "a", "10000"), Bruger("B", "b", "00000"), Bruger("C", "c", "00000")});
    // Saving a shorter list rewrites B0 and B1 and lowers the count but leaves B2 behind. The
    // count alone decides what is a user, so a reader must not look for values until one is
    // missing.
    GemBrugere(store, {Bruger("A", "a", "10000"), Bruger("B", "b", "00000")});
    EXPECT_EQ(registry.ReadString(kRoot + "\\Start", "Brugere"), "2");
    EXPECT_TRUE(registry.ValueExists(kRoot, "B2"));
    EXPECT_EQ(LaesBrugere(store).size(), 2u);
}

TEST_F(BrugerFixture, MissingOrForeignRecordsAreSkipped) {
    // The count promises four records, but B3 does not exist. Skipped records leave no gap in the
    // list: the user from B1 ends at index 0, so a list index is not always a record number.
    store.WriteInteger("Start", "Brugere", 4);
    registry.WriteBinary(kRoot, "B0", Bytes(59, 3));                                // an old scrambled record
    registry.WriteBinary(kRoot, "B1", HaandlavetPost("Ok", "11111", "fake$1$abc")); // ours
    Bytes lang = HaandlavetPost("X", "1", "h");
    lang[1] = 40; // name length beyond its field
    registry.WriteBinary(kRoot, "B2", lang);
    const TBrugere b = LaesBrugere(store);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].Navn, "Ok");
}

TEST_F(BrugerFixture, RightsTextFollowsTheCheckList) {
    EXPECT_EQ(RettighederAfValg({false, false, false, true, false}), "00010");
    const auto v = ValgAfRettigheder("10111");
    // The extra parentheses keep the commas in the array from being taken as separators between
    // macro arguments.
    EXPECT_EQ((std::array<bool, 5>{true, false, true, true, true}), v);
}

TEST_F(BrugerFixture, FindsTheFirstUserWithTheRightAndThePassword) {
    const TBrugere b = {Bruger("Ingen", "fælles", "00000"), Bruger("Indstil", "fælles", "01000"),
                        Bruger("Andet", "fælles", "01000"), Bruger("Tom", "", "00000")};
    // Right 0 asks for no right, so the password alone decides. With right 2 the first user is
    // passed over and index 1 wins over the equal match at 2; with right 3 nobody qualifies and
    // the result is -1. Passwords are case-sensitive while names are not, and an empty password
    // matches only a user whose password is empty.
    EXPECT_EQ(FindBrugerMedKode(b, "fælles", 0, hasher), 0);
    EXPECT_EQ(FindBrugerMedKode(b, "fælles", 2, hasher), 1);
    EXPECT_EQ(FindBrugerMedKode(b, "fælles", 3, hasher), -1);
    EXPECT_EQ(FindBrugerMedKode(b, "FÆLLES", 0, hasher), -1);
    EXPECT_EQ(FindBrugerMedKode(b, "", 0, hasher), 3);
    EXPECT_EQ(FindBrugerMedNavn(b, "INDSTIL"), 1);
    // Changing users depends on right 1 alone: "01111" has all the others and still does not
    // count.
    EXPECT_TRUE(NogenMaaAendreBrugere({Bruger("a", "a", "10000")}));
    EXPECT_FALSE(NogenMaaAendreBrugere({Bruger("a", "a", "01111")}));
}

TEST_F(BrugerFixture, TheHiveHoldsNoPasswordInAnyForm) {
    const std::string kode = "Hemmelig42";
    GemBrugere(store, {Bruger("Anna", kode, "11111")});
    const auto post = registry.ReadBinary(kRoot, "B0");
    ASSERT_TRUE(post);
    const std::string bytes(post->begin(), post->end());
    EXPECT_EQ(bytes.find(kode), std::string::npos);
    EXPECT_EQ(bytes.find(Utf8ToCp1252(kode)), std::string::npos);
}

namespace {

// One question as the input box received it: its title, its prompt, the text it starts with and
// whether typing is hidden.
struct Svar {
    std::string titel;
    std::string prompt;
    std::string start;
    bool skjult;
};

// Answers the input boxes from a script; nothing (Cancel) once it runs out.
struct Indtastninger {
    std::vector<std::optional<std::string>> svar;
    std::vector<Svar> spurgt;
    BrugerIndtastning Funktion() {
        // The function captures this, so the Indtastninger must outlive it and must not be moved
        // while it is in use.
        return [this](const std::string& t, const std::string& p, const std::string& s, bool h) {
            spurgt.push_back({t, p, s, h});
            // The question is recorded before its answer is looked up, so question n takes svar[n
            // - 1]. With one scripted answer the second question makes spurgt 2 long, 2 > 1, and
            // the box counts as cancelled.
            if (spurgt.size() > svar.size()) {
                return std::optional<std::string>();
            }
            return svar[spurgt.size() - 1];
        };
    }
};

} // namespace

TEST_F(BrugerFixture, NewUserGetsNoRightsAndPassesTheChecksInOrder) {
    TBrugere b = {Bruger("Anna", "anna1", "11111")};
    test::RecordingDialogs dialogs;
    Indtastninger ind;
    // "Bo" is the name. "anna1" belongs to Anna and is refused at once; "bo;1" is typed twice and
    // then refused for its semicolon; "bo1" and "bo2" differ; the last pair is accepted. That
    // makes eight questions and three messages, and each refusal returns to the password, never to
    // the name.
    ind.svar = {"Bo", "anna1", "bo;1", "bo;1", "bo1", "bo2", "bo1", "bo1"};
    const auto i = NyBruger(b, ind.Funktion(), dialogs, hasher);
    ASSERT_EQ(i, std::optional<std::size_t>(1));
    EXPECT_EQ(b[1].Navn, "Bo");
    EXPECT_EQ(b[1].Rettigheder, "00000");
    EXPECT_TRUE(hasher.Verify(b[1].KodeHash, "bo1"));
    EXPECT_EQ(b[1].KodeHash.find("bo1"), std::string::npos);

    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Koden 'anna1' er allerede i anvendelse. Giv en anden adgangskode til denne bruger.");
    EXPECT_EQ(dialogs.shown[0].title, "Ugyldig adgangskode");
    EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Information);
    EXPECT_EQ(dialogs.shown[1].text, "Brugernavn og adgangskode må ikke indeholde semikolon.");
    EXPECT_EQ(dialogs.shown[1].title, "Ugyldigt tegn");
    EXPECT_EQ(dialogs.shown[2].text, "Du skal indtaste den samme adgangskode to gange.");
    EXPECT_EQ(dialogs.shown[2].title, "Ugyldig kode");

    ASSERT_EQ(ind.spurgt.size(), 8u);
    EXPECT_EQ(ind.spurgt[0].titel, "Ny bruger");
    EXPECT_EQ(ind.spurgt[0].prompt, "Indtast brugernavn (max. 32 tegn):");
    EXPECT_FALSE(ind.spurgt[0].skjult);
    EXPECT_EQ(ind.spurgt[1].prompt, "Indtast adgangskode (max. 16 tegn):");
    EXPECT_TRUE(ind.spurgt[1].skjult);
    // A refused duplicate goes straight back to the password, without the repetition.
    EXPECT_EQ(ind.spurgt[2].prompt, "Indtast adgangskode (max. 16 tegn):");
    EXPECT_EQ(ind.spurgt[3].prompt, "Indtast adgangskoden igen:");
}

TEST_F(BrugerFixture, OverlongOrCancelledEntriesEndSilently) {
    // Each case starts from a copy of this list, hashes included, so the later comparison shows
    // that an abandoned entry changed nothing.
    const TBrugere foer = {Bruger("Anna", "anna1", "11111")};
    struct Tilfaelde {
        std::vector<std::optional<std::string>> svar;
    };
    const std::vector<Tilfaelde> tilfaelde = {
        {{std::string(33, 'n')}},
        {{"Bo", std::string(17, 'k')}},
        {{}},
        {{"Bo"}},
        {{"Bo", "bo1"}},
        {{std::string(32, 'n'), "æøåæøåæøåæøåæøåæ"}}, // 17 characters, though 16 would fit in bytes
    };
    for (const auto& t : tilfaelde) {
        TBrugere b = foer;
        test::RecordingDialogs dialogs;
        Indtastninger ind;
        ind.svar = t.svar;
        EXPECT_FALSE(NyBruger(b, ind.Funktion(), dialogs, hasher));
        EXPECT_EQ(b, foer);
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

TEST_F(BrugerFixture, EditingKeepsRightsAndMayKeepThePassword) {
    TBrugere b = {Bruger("Anna", "anna1", "10101"), Bruger("Bo", "bo1", "00000")};
    const std::string gammelHash = b[0].KodeHash;
    test::RecordingDialogs dialogs;
    {
        Indtastninger ind;
        // An empty password when editing means keep the old one, so the hash must stay identical,
        // not merely verify. The password box starts empty because only a hash is stored.
        ind.svar = {"Anne", "", ""};
        ASSERT_EQ(RedigerBruger(b, 0, ind.Funktion(), dialogs, hasher), std::optional<std::size_t>(0));
        EXPECT_EQ(ind.spurgt[0].titel, "Rediger bruger");
        EXPECT_EQ(ind.spurgt[0].start, "Anna");
        EXPECT_EQ(ind.spurgt[1].start, "");
    }
    EXPECT_EQ(b[0].Navn, "Anne");
    EXPECT_EQ(b[0].KodeHash, gammelHash);
    EXPECT_EQ(b[0].Rettigheder, "10101");
    {
        // Its own password again is fine; another user's is not.
        Indtastninger ind;
        // "bo1" is Bo's and is refused, while "anna1" is accepted because the duplicate check
        // leaves out the user being edited. It is hashed again, so the stored hash changes
        // although the password does not.
        ind.svar = {"Anne", "bo1", "anna1", "anna1"};
        ASSERT_TRUE(RedigerBruger(b, 0, ind.Funktion(), dialogs, hasher));
        // The recorder is shared by all three edits, so a count of one also shows that the first
        // edit gave no message.
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, "Ugyldig adgangskode");
    }
    EXPECT_NE(b[0].KodeHash, gammelHash);
    EXPECT_TRUE(hasher.Verify(b[0].KodeHash, "anna1"));
    {
        Indtastninger ind;
        ind.svar = {"Anne", "ny", "ny"};
        ASSERT_TRUE(RedigerBruger(b, 0, ind.Funktion(), dialogs, hasher));
        EXPECT_TRUE(hasher.Verify(b[0].KodeHash, "ny"));
    }
}

TEST_F(BrugerFixture, EmptyPasswordOfANewUserIsAPasswordAndCannotBeShared) {
    TBrugere b;
    test::RecordingDialogs dialogs;
    Indtastninger ind;
    ind.svar = {"Tom", "", ""};
    ASSERT_TRUE(NyBruger(b, ind.Funktion(), dialogs, hasher));
    EXPECT_TRUE(hasher.Verify(b[0].KodeHash, ""));
    Indtastninger igen;
    // Tim's empty password matches Tom's and is refused with a message. The password is then asked
    // for again, the script has run out, and the entry ends as cancelled.
    igen.svar = {"Tim", ""};
    EXPECT_FALSE(NyBruger(b, igen.Funktion(), dialogs, hasher));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Ugyldig adgangskode");
}
