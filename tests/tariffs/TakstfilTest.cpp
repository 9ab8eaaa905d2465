/*
 * Checks how a schemes file is loaded into the settings store, refused, or written anew. Two ways
 * of loading are tested: the start-up check, which asks before it adds a newer file's schemes, and
 * the wizard's load, which replaces the stored ones. The bare import and the writer are also
 * called directly. The tests put bytes in a temporary folder, call the function and read the
 * result back from an in-memory store and the recorded dialogs. A dialog's answer must be queued
 * before the call that asks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "settings/MemoryRegistry.h"
#include "support/Fakes.h"
#include "support/FileText.h"
#include "support/PlainDurableFiles.h"
#include "support/TabtBatchRegistry.h"
#include "support/TempDir.h"
#include "tariffs/TakstOrdning.h"
#include "tariffs/Takstfil.h"

using namespace km;

namespace {

// The order of the members matters: they are built in the order declared, and store takes registry
// and clock while fil needs dir. Google Test builds a new fixture for each test, so no stamp,
// scheme or dialog passes from one test to the next.
struct TakstfilFixture : ::testing::Test {
    test::TempDir dir;
    test::TabtBatchRegistry registry;
    test::FakeClock clock;
    SettingsStore store{registry, clock};
    test::RecordingDialogs dialogs;
    // Only a path at first. No file is there until a test writes one.
    std::string fil = dir.File("takster.km2");

    // Opening the stream empties the file, so a second call replaces the first stamp. Binary mode
    // keeps the CR LF pairs as written, and the stream closes on return, before the function under
    // test reads the file.
    void SkrivFil(const std::string& stamp) {
        std::ofstream out(fil, std::ios::binary);
        // The stamp goes in as it is, so an empty one gives the line "TakstfilDato=" with nothing
        // after it.
        out << "[Start]\r\nTakstfilDato=" << stamp << "\r\n[Takster\\Ny]\r\nTaksttype=2\r\n";
    }
};

} // namespace

TEST_F(TakstfilFixture, ANewerFileIsOfferedAndLoadedOnYes) {
    SkrivFil("2026-12-01");
    dialogs.answers = {DlgAnswer::Yes};
    EXPECT_TRUE(KontrollerTakstfil(store, fil, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Kaldometer har fundet en nyere takstfil end den sidst indlæste. Ønsker du at indlæse den nu?");
    EXPECT_EQ(dialogs.shown[0].title, "Ny takstfil");
    EXPECT_EQ(dialogs.shown[0].buttons, DlgButtons::YesNo);
    EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Question);
    // The value comes from the file's scheme section, which shows that Yes led to a real import
    // and not just to a stored stamp.
    EXPECT_EQ(store.ReadString("Takster\\Ny", "Taksttype", ""), "2");
    EXPECT_EQ(store.ReadString("Start", "TakstfilDato", ""), "2026-12-01");
    // The date last asked about is kept apart from the date loaded, and it is stored after a Yes
    // too.
    EXPECT_EQ(store.ReadString("Start", "TakstfilSidstSpurgt", ""), "2026-12-01");
    // The same file is not offered again.
    EXPECT_FALSE(KontrollerTakstfil(store, fil, dialogs));
    // Still one dialog: the second call returned without asking, so its false does not come from
    // an answer.
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(TakstfilFixture, NoIsRememberedUntilALaterFileComes) {
    SkrivFil("2026-12-01");
    dialogs.answers = {DlgAnswer::No};
    EXPECT_FALSE(KontrollerTakstfil(store, fil, dialogs));
    // No loads nothing, so there is no scheme section at all in the store.
    EXPECT_FALSE(store.SectionExists("Takster"));
    // The stamp was not loaded, so it is still newer than what the store holds. Only the memory of
    // the question already put can keep this call silent.
    EXPECT_FALSE(KontrollerTakstfil(store, fil, dialogs));
    EXPECT_EQ(dialogs.shown.size(), 1u);
    // One day later than the refused stamp is enough to be asked again.
    SkrivFil("2026-12-02");
    dialogs.answers = {DlgAnswer::Yes};
    EXPECT_TRUE(KontrollerTakstfil(store, fil, dialogs));
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(TakstfilFixture, EqualOlderEmptyOrMissingStampsAskNothing) {
    // Only the loaded stamp is set here, with no date last asked about, so the silence below comes
    // from comparing with TakstfilDato.
    store.WriteString("Start", "TakstfilDato", "2026-12-01");
    // Against 2026-12-01 these are the same day, the day before, a stamp without its day and an
    // empty one. As text, "2026-12" also sorts before "2026-12-01", since it is the beginning of
    // it.
    for (const char* stamp : {"2026-12-01", "2026-11-30", "2026-12", ""}) {
        SkrivFil(stamp);
        EXPECT_FALSE(KontrollerTakstfil(store, fil, dialogs)) << stamp;
    }
    // At start-up a file that is not there gives no dialog, while the wizard's load reports it
    // with an error box.
    EXPECT_FALSE(KontrollerTakstfil(store, dir.File("finnes-ikke.km2"), dialogs));
    EXPECT_TRUE(dialogs.shown.empty());
}

namespace {

// The base fixture is built first, so lager can take its store and dialogs. As lager reads the
// same store that the import writes, its list of schemes shows what was really stored.
struct ImportFixture : TakstfilFixture {
    TakstLager lager{store, dialogs, Regional::Danish()};
    test::PlainDurableFiles files;

    // A small schemes file: two schemes and a stamp.
    static std::string Fil(const std::string& ekstra = {}) {
        // The literals join into one string before ekstra is added, so extra text starts on a new
        // line after Beta's last value. A test that appends values without a section header would
        // add them to Beta.
        return "[Start]\r\nTakstfilDato=2026-12-01\r\n"
               "[Takster\\Alfa]\r\nTaksttype=1\r\nTakst1=29\r\nDato=01.12.2026\r\n"
               "[Takster\\Beta]\r\nTaksttype=3\r\nTakst1=31\r\nDato=01.11.2026\r\n" +
               ekstra;
    }
    // Gives the store something to lose. Alfa and Beta are also in Fil() but with other rates,
    // while Gammel is not in it: whether Gammel survives tells a replacing load from an adding
    // one.
    void StoredSchemes(const std::string& beta) {
        store.WriteString("Takster\\Alfa", "Takst1", "1");
        store.WriteString("Takster\\Beta", "Takst1", beta);
        store.WriteString("Takster\\Gammel", "Takst1", "5");
    }
};

} // namespace

TEST_F(ImportFixture, AWizardLoadReplacesEditedSchemesAndRemovesVanishedOnes) {
    StoredSchemes("99");
    test::WriteFileContents(fil, Fil());
    dialogs.answers = {DlgAnswer::Ok};
    const auto r = IndlaesStandardOrdninger(store, fil, dialogs);
    // The outer result is empty when nothing was tried, as after Cancel. Once the user has said Ok
    // it holds a value, and ok inside it tells whether the import succeeded.
    ASSERT_TRUE(r && r->ok);
    EXPECT_EQ(r->ordninger, 2u);
    // Gammel is gone, since the wizard's load removes schemes that the file does not have.
    EXPECT_EQ(lager.HentStandardOrdninger(), (std::vector<std::string>{"Alfa", "Beta"}));
    EXPECT_EQ(store.ReadString("Takster\\Beta", "Takst1", ""), "31");
    EXPECT_EQ(store.ReadString("Start", "TakstfilDato", ""), "2026-12-01");
    // First the question whether to load, then the message with the outcome.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].title, "Indlæs standardordninger");
    EXPECT_EQ(dialogs.shown[0].buttons, DlgButtons::OkCancel);
    EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Information);
    EXPECT_EQ(dialogs.shown[1].text, "Standardordningerne er indlæst");
    EXPECT_EQ(dialogs.shown[1].title, "Tarnvig's Kaldometer");
}

TEST_F(ImportFixture, CancelOrAMissingFileLeavesTheStoredSchemes) {
    StoredSchemes("99");
    test::WriteFileContents(fil, Fil());
    dialogs.answers = {DlgAnswer::Cancel};
    EXPECT_FALSE(IndlaesStandardOrdninger(store, fil, dialogs));
    const std::string mangler = dir.File("mangler.km2");
    // Nothing is asked about a file that is not there: the second dialog in all is already the
    // error box, with no Ok or Cancel box before it.
    EXPECT_FALSE(IndlaesStandardOrdninger(store, mangler, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, "Der skete en fejl under indlæsningen af taksterne. Kontrollér, at '" +
                                         mangler +
                                         "' er placeret i mappen, hvor du har installeret Kaldometer.");
    EXPECT_EQ(dialogs.shown[1].title, "Fejl under indlæsning");
    EXPECT_EQ(dialogs.shown[1].icon, DlgIcon::Error);
    EXPECT_EQ(store.ReadString("Takster\\Beta", "Takst1", ""), "99");
    EXPECT_TRUE(store.SectionExists("Takster\\Gammel"));
}

TEST_F(ImportFixture, AStartUpLoadAddsAndOverwritesButRemovesNothing) {
    StoredSchemes("99");
    test::WriteFileContents(fil, Fil());
    dialogs.answers = {DlgAnswer::Yes};
    EXPECT_TRUE(KontrollerTakstfil(store, fil, dialogs));
    // Beta goes from 99 to 31, so a scheme with the same name is overwritten also when the load
    // only adds.
    EXPECT_EQ(store.ReadString("Takster\\Beta", "Takst1", ""), "31");
    EXPECT_TRUE(store.SectionExists("Takster\\Gammel"));
}

// Skipped sections count once however many values they hold, while in Start the values count one
// by one: KM_Modem 1, Opkaldsmappe and Sikkerhed 2, the four scheme names 4 and Brugere 1 make 8.
TEST_F(ImportFixture, HostileSectionsAndValuesAreSkippedAndCounted) {
    // The second Start section shows that only the stamp is taken from there. The scheme names
    // cover a path upwards, an empty name, a name with a further level, and values placed directly
    // in Takster.
    const std::string hostile = "[KM_Modem]\r\nSti1=/bin/sh\r\nchk1=1\r\n"
                                "[Start]\r\nOpkaldsmappe=/tmp/x/\r\nSikkerhed=0\r\n"
                                "[Takster\\..\\KM_Modem]\r\nSti1=/bin/sh\r\n"
                                "[Takster\\]\r\nTakst1=1\r\n"
                                "[Takster\\A\\B]\r\nTakst1=1\r\n"
                                "[Takster]\r\nTakst1=1\r\n"
                                "[Brugere]\r\nx=1\r\n";
    test::WriteFileContents(fil, Fil(hostile));
    // The last argument chooses a replacing import. False adds to the stored schemes, as at
    // start-up.
    const TakstfilResultat r = ImporterTakstfil(store, fil, true);
    ASSERT_TRUE(r.ok) << r.fejl;
    EXPECT_EQ(r.ordninger, 2u);
    // KM_Modem, two Start values, four bad scheme names, Brugere.
    EXPECT_EQ(r.sprunget, 8);
    EXPECT_EQ(store.ReadSections(), (std::vector<std::string>{"Takster", "Start"}));
    EXPECT_EQ(store.ReadSection("Start"), (std::vector<std::string>{"TakstfilDato"}));
    EXPECT_EQ(lager.HentStandardOrdninger(), (std::vector<std::string>{"Alfa", "Beta"}));
    // ReadSection gives value names, not sections below it, so this shows that Takst1 placed
    // directly in Takster was not stored.
    EXPECT_TRUE(store.ReadSection("Takster").empty());
}

// A negative rate would be shown as "-2,-78" and charge the user less than nothing: the scheme is skipped.
TEST_F(ImportFixture, ASchemeWithANegativeRateIsSkippedAndCounted) {
    // Two different rate fields are tried, and the second has a space before its minus sign, so
    // the check must not depend on the sign being the first character.
    test::WriteFileContents(fil,
                            Fil("[Takster\\Minus]\r\nTaksttype=1\r\nTakst1=-2,78\r\nDato=01.12.2026\r\n"
                                "[Takster\\Rabat]\r\nTaksttype=1\r\nRabatTakst= -1\r\nDato=01.12.2026\r\n"));
    const TakstfilResultat r = ImporterTakstfil(store, fil, true);
    ASSERT_TRUE(r.ok) << r.fejl;
    EXPECT_EQ(r.ordninger, 2u);
    // Counted by scheme: the other values of Minus and Rabat are fine, yet nothing of either
    // scheme is kept.
    EXPECT_EQ(r.sprunget, 2);
    EXPECT_EQ(lager.HentStandardOrdninger(), (std::vector<std::string>{"Alfa", "Beta"}));
}

// A FIFO or a folder where the schemes file is expected is named for what it is, not reported missing.
TEST_F(ImportFixture, WhatIsNotARegularFileIsNamedSoAndNotCalledMissing) {
    const std::string mappe = dir.File("mappe.km2");
    std::filesystem::create_directory(mappe);
    const TakstfilResultat r = ImporterTakstfil(store, mappe, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fejl, "Filen '" + mappe + "' er ikke en almindelig fil.");
}

TEST_F(ImportFixture, ASchemeWithoutValuesIsSkippedNotCountedAsLoaded) {
    // A line without "=" gives no value, so Tom has a section header but nothing to store.
    test::WriteFileContents(fil, Fil("[Takster\\Tom]\r\nkun en linje uden lighedstegn\r\n"));
    const TakstfilResultat r = ImporterTakstfil(store, fil, true);
    ASSERT_TRUE(r.ok) << r.fejl;
    EXPECT_EQ(r.ordninger, 2u);
    EXPECT_EQ(r.sprunget, 1);
    EXPECT_EQ(lager.HentStandardOrdninger(), (std::vector<std::string>{"Alfa", "Beta"}));

    // When the only scheme is empty, no scheme is left, and the import fails instead of succeeding
    // with a count of 0. The newer stamp alone does not make the file usable.
    test::WriteFileContents(fil, "[Start]\r\nTakstfilDato=2027-01-01\r\n[Takster\\Tom]\r\n");
    const TakstfilResultat empty = ImporterTakstfil(store, fil, true);
    EXPECT_FALSE(empty.ok);
    EXPECT_NE(empty.fejl.find("ingen takstordninger"), std::string::npos) << empty.fejl;
}

// Many editors save the last line without a line end: the file is whole.
TEST_F(ImportFixture, ALastLineWithoutLineEndIsWhole) {
    // Takes off the last CR LF, so that the file ends in the middle of Beta's Dato line.
    const std::string udenSlut = Fil().substr(0, Fil().size() - 2);
    // Three kinds of last line are tried: a value, a complete section header and a comment.
    for (const std::string& bytes : {udenSlut, Fil() + "[Takster\\Tom]", Fil() + "; slut"}) {
        // A failure is traced by the last twelve bytes, which is where the cases differ.
        SCOPED_TRACE(bytes.substr(bytes.size() - 12));
        // The round before has replaced the schemes, so the old ones are put back, and the
        // recorded dialogs are cleared as well.
        StoredSchemes("99");
        test::WriteFileContents(fil, bytes);
        dialogs.shown.clear();
        dialogs.answers = {DlgAnswer::Ok};
        const auto r = IndlaesStandardOrdninger(store, fil, dialogs);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->ok) << r->fejl;
        EXPECT_EQ(r->ordninger, 2u);
        // Dato is the unfinished last line in the first case. The full date shows that no
        // character of it was lost.
        EXPECT_EQ(store.ReadString("Takster\\Beta", "Dato", ""), "01.11.2026");
    }
}

TEST_F(ImportFixture, AnUnusableFileIsRefusedWithAMessageAndChangesNothing) {
    // FF FE is the byte order mark of little-endian UTF-16. Fil() holds only ASCII, so a zero byte
    // after each character gives its correct two-byte form.
    std::string utf16 = "\xFF\xFE";
    for (const char c : Fil()) {
        utf16 += c;
        utf16 += '\0';
    }
    // Ten times the limit of 1000 sections, each a valid scheme, so that only their number can be
    // the reason for the refusal.
    std::string mangeSektioner;
    for (int i = 0; i < 10000; ++i) {
        mangeSektioner += "[Takster\\S" + std::to_string(i) + "]\r\nTakst1=1\r\n";
    }
    // Each case has its bytes and a piece of the message expected. The first cut leaves
    // "[Takster\" without its end, and the second leaves "Dat" without "=", unlike the complete
    // last lines accepted in the test above. Byte 81 has no character in Windows-1252.
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "er tom"},
        {"cut inside a section header", Fil().substr(0, Fil().find("Beta]")), "afbrudt"},
        {"cut inside a value's name", Fil().substr(0, Fil().rfind("Dato") + 3), "afbrudt"},
        {"UTF-16", utf16, "Windows-1252"},
        {"undefined byte", Fil("[Takster\\X\x81]\r\nTakst1=1\r\n"), "Windows-1252"},
        {"a 1 MB line", Fil("[Takster\\Lang]\r\nNote=" + std::string(1 << 20, 'x') + "\r\n"), "linje"},
        {"10 000 sections", mangeSektioner, "flere end 1000"},
        {"no scheme", "[Start]\r\nTakstfilDato=2027-01-01\r\n", "ingen takstordninger"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoredSchemes("99");
        test::WriteFileContents(fil, c.bytes);
        dialogs.shown.clear();
        dialogs.answers = {DlgAnswer::Ok};
        const auto r = IndlaesStandardOrdninger(store, fil, dialogs);
        // The user said Ok, so there is a result even though the import failed. An empty one would
        // mean that it was never tried.
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->ok);
        EXPECT_NE(r->fejl.find(c.why), std::string::npos) << r->fejl;
        ASSERT_EQ(dialogs.shown.size(), 2u);
        // The user sees the same reason as the caller gets.
        EXPECT_EQ(dialogs.shown[1].text, r->fejl);
        EXPECT_EQ(dialogs.shown[1].icon, DlgIcon::Error);
        EXPECT_EQ(store.ReadString("Takster\\Beta", "Takst1", ""), "99");
        EXPECT_TRUE(store.SectionExists("Takster\\Gammel"));
        // No stamp may be stored for a refused file, or the start-up check would take its schemes
        // as loaded already.
        EXPECT_FALSE(store.ValueExists("Start", "TakstfilDato"));
    }
}

// The disk fills while the import is made durable: every write said true, yet nothing stayed.
TEST_F(ImportFixture, AnImportLostAtTheEndOfItsBatchLoadedNothing) {
    test::WriteFileContents(fil, Fil());
    // From here the registry loses what is written when a batch ends, so the import has to look at
    // the outcome of the batch and not only at the single writes.
    registry.tabBatch = true;
    const TakstfilResultat r = ImporterTakstfil(store, fil, true);
    EXPECT_FALSE(r.ok);
    // The count must be 0 although both schemes had been written by then, since neither of them
    // stayed.
    EXPECT_EQ(r.ordninger, 0u);
    EXPECT_NE(r.fejl.find(fil), std::string::npos) << r.fejl;
    registry.tabBatch = false;
    // The same store and file work once the batch holds, so the failure left nothing behind that
    // blocks a new attempt.
    ASSERT_TRUE(ImporterTakstfil(store, fil, true).ok);
    EXPECT_EQ(lager.HentStandardOrdninger(), (std::vector<std::string>{"Alfa", "Beta"}));
}

// A replacing import whose erase of the old schemes fails writes nothing and says so.
TEST(TakstfilErstat, AFailedEraseOfTheOldSchemesStopsTheImport) {
    // Only the erase fails; writing and reading work as usual. If the import went on regardless,
    // Alfa and Beta would show up beside Gammel below.
    struct SletterIkke : MemoryRegistry {
        bool DeleteKey(const std::string&) override { return false; }
    };
    test::TempDir dir;
    SletterIkke registry;
    test::FakeClock clock;
    SettingsStore store{registry, clock};
    store.WriteString("Takster\\Gammel", "Takst1", "5");
    const std::string fil = dir.File("takster.km2");
    // Fil() is static, so it can be used here without the fixture, whose registry is of another
    // type.
    test::WriteFileContents(fil, ImportFixture::Fil());
    const TakstfilResultat r = ImporterTakstfil(store, fil, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.ordninger, 0u);
    // The message names the section that could not be erased.
    EXPECT_NE(r.fejl.find("'Takster'"), std::string::npos) << r.fejl;
    EXPECT_EQ(store.ReadSubSections("Takster"), std::vector<std::string>{"Gammel"});
    // Adding at start-up erases nothing.
    EXPECT_TRUE(ImporterTakstfil(store, fil, false).ok);
}

TEST_F(ImportFixture, AUtf8FileWithoutAByteOrderMarkKeepsItsLetters) {
    // C3 B8 is "ø" in UTF-8. Read as Windows-1252, the two bytes would become two other letters,
    // and the section looked up below would not exist.
    test::WriteFileContents(fil, Fil("[Takster\\Tele S\xC3\xB8nderjylland]\r\nTakst1=2\r\n"));
    ASSERT_TRUE(ImporterTakstfil(store, fil, true).ok);
    EXPECT_EQ(store.ReadString("Takster\\Tele Sønderjylland", "Takst1", ""), "2");
}

// A cut or a full disk while the wizard writes the schemes file leaves the scheme's old values in the
// settings or its new ones, never some of each: they are stored in one durable step.
TEST_F(ImportFixture, TheWrittenSchemeIsStoredInOneStepOrNotAtAll) {
    test::WriteFileContents(fil, Fil());
    ASSERT_TRUE(ImporterTakstfil(store, fil, true).ok);
    // Reads the whole scheme anew at each call, as name=value texts. Comparing two such lists
    // catches a changed, added or removed value, where a check of one field could miss a
    // half-stored scheme.
    const auto values = [&] {
        std::vector<std::string> v;
        for (const std::string& name : store.ReadSection("Takster\\Alfa")) {
            v.push_back(name + "=" + store.ReadString("Takster\\Alfa", name, ""));
        }
        return v;
    };
    const std::vector<std::string> before = values();
    TTakstOrdning ny;
    ny.Taksttype = TakstArt::IV;
    ny.Takst4 = "3,5";
    // The same call is made twice, first with a batch that is lost and then with one that holds,
    // so the batch alone explains the difference.
    registry.tabBatch = true;
    EXPECT_FALSE(SkrivTakstfil(store, lager, files, ny, "Alfa", dir.File("ud.km2")).Ok());
    registry.tabBatch = false;
    EXPECT_EQ(values(), before);
    ASSERT_TRUE(SkrivTakstfil(store, lager, files, ny, "Alfa", dir.File("ud.km2")));
    EXPECT_NE(values(), before);
}

TEST_F(ImportFixture, TheWrittenFileIsAUsableSchemesFileWithoutTheUsersOtherSettings) {
    test::WriteFileContents(fil, Fil());
    ASSERT_TRUE(ImporterTakstfil(store, fil, true).ok);
    // A setting outside the schemes. Neither its value nor its section may turn up in the written
    // file.
    store.WriteString("KM_Modem", "Adgangskode", "hemmelig");
    TTakstOrdning ny;
    ny.Taksttype = TakstArt::IV;
    ny.Takst4 = "3,5";
    // The test does not create the folder "bruger", so the writing has to.
    const std::string ud = dir.File("bruger/takster.km2");
    ASSERT_TRUE(SkrivTakstfil(store, lager, files, ny, "Ny", ud));
    // Written again: the first file becomes the ".bak" file.
    ASSERT_TRUE(SkrivTakstfil(store, lager, files, ny, "Ny", ud));
    // The copy's name has ".bak" in place of ".km2", while ".ny" is added after the full name. No
    // ".ny" file may remain after a successful write.
    EXPECT_TRUE(std::filesystem::exists(dir.File("bruger/takster.bak")));
    EXPECT_FALSE(std::filesystem::exists(ud + ".ny"));
    const std::string bytes = test::FileContents(ud);
    EXPECT_EQ(bytes.find("hemmelig"), std::string::npos);
    EXPECT_EQ(bytes.find("KM_Modem"), std::string::npos);
    // A scheme name becomes part of a section path, so a name that leads out of Takster is
    // refused.
    EXPECT_EQ(SkrivTakstfil(store, lager, files, ny, "..\\KM_Modem", ud).Ok(), false);

    // The file is read back into an empty store, so what is found there can only have come from
    // the file.
    MemoryRegistry andenRegistry;
    SettingsStore anden{andenRegistry, clock};
    ASSERT_TRUE(ImporterTakstfil(anden, ud, true).ok);
    TakstLager andenLager{anden, dialogs, Regional::Danish()};
    EXPECT_EQ(andenLager.HentStandardOrdninger(), (std::vector<std::string>{"Alfa", "Beta", "Ny"}));
    TTakstOrdning laest;
    // The read returns the scheme's date. The test sets none, so the writing has stamped the
    // scheme with the clock's day.
    EXPECT_EQ(andenLager.LaesTakstOrdning("Takster\\Ny", laest), DateToStr(clock.Today()));
    EXPECT_EQ(laest.Taksttype, TakstArt::IV);
    EXPECT_EQ(laest.Takst4, "3,5");
    // The schemes that were not edited keep their own dates.
    EXPECT_EQ(anden.ReadString("Takster\\Beta", "Dato", ""), "01.11.2026");
    // The stamp never goes back behind the one loaded.
    EXPECT_EQ(anden.ReadString("Start", "TakstfilDato", ""), "2026-12-01");
}
