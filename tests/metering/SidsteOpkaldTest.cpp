#include "metering/SidsteOpkald.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/MaaleRig.h"
#include "support/PaaEngelsk.h"

namespace km::test {
namespace {

// A call cut short 45 s in (the program dies: nothing ends the call), then a new start.
void Afbrudt45(MaaleRig& rig) {
    // The default scheme is enough here, as these tests concern the backup and not the quota.
    TTakstOrdning o;
    rig.Ordning(o);
    rig.Ring();
    // The last backup was taken at 30 s, so the recovered call is 15 s shorter than the real one.
    rig.Koer(45000);
    // Only the meter is created anew. The store, the files and the clock live on in the rig, as
    // they would across a restart.
    rig.Opret();
}

TEST(SidsteOpkald, KilledCallIsOfferedWithItsLastBackupAndOkAppendsIt) {
    MaaleRig rig;
    Afbrudt45(rig);
    EXPECT_EQ(rig.Backup("Registreret"), "0");
    // Answers are queued before the recovery, which asks during the call to GenskabVedStart.
    rig.dialogs.answers.push_back(DlgAnswer::Ok);
    rig.maaler->Backup().GenskabVedStart();
    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    const auto& spm = rig.dialogs.shown[0];
    EXPECT_EQ(spm.title, "Tilføj opkald");
    EXPECT_EQ(spm.buttons, DlgButtons::OkCancel);
    EXPECT_EQ(spm.icon, DlgIcon::Information);
    EXPECT_EQ(spm.text, "Opkaldet 15-03-2000 kl. 12:00 med forbindelsen Net, der varede 00:00:30, er ikke "
                        "blevet registreret i Kaldometers log-fil. Opkaldet tilføjes nu.");
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Sek, 30);
    // The call charge is 12 øre and 30 s at 290 tenths of an øre per minute give 14, so 26 in all.
    EXPECT_EQ(opkald[0].Oere, 26);
    EXPECT_EQ(opkald[0].Pris, "0,26");
    EXPECT_EQ(opkald[0].Start, EncodeDateTime(2000, 3, 15, 12, 0, 0));
    EXPECT_EQ(rig.Backup("Registreret"), "1");
    // Asked once only.
    rig.maaler->Backup().GenskabVedStart();
    EXPECT_EQ(rig.dialogs.shown.size(), 1u);
}

// In English the question puts each of its four values where the English sentence needs it, and what
// goes into the data file is what a Danish run writes: the file is read by every run, in any language.
TEST(SidsteOpkald, InEnglishTheQuestionPlacesItsValuesAndTheRecordStaysAsStored) {
    MaaleRig rig;
    Afbrudt45(rig);
    const PaaEngelsk engelsk;
    rig.dialogs.answers.push_back(DlgAnswer::Ok);
    rig.maaler->Backup().GenskabVedStart();
    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_EQ(rig.dialogs.shown[0].title, "Add call");
    EXPECT_EQ(rig.dialogs.shown[0].text,
              "The call on 15-03-2000 at 12:00 over the connection Net, lasting 00:00:30, "
              "was not recorded in Kaldometer's call file. The call is added now.");
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    EXPECT_EQ(opkald[0].Klokken, "12:00");
    EXPECT_EQ(opkald[0].Tid, "00:00:30");
    EXPECT_EQ(opkald[0].Pris, "0,26");
    EXPECT_EQ(opkald[0].Bruger, "Ikke-identificeret");
}

// A key written by hand: the question shows it as it is; the record gets numbers within the record's
// range and texts that say them. A long call's texts, which hold more than the 16-bit numbers, stay.
TEST(SidsteOpkald, ACraftedBackupIsAskedAsItIsAndRecordedConsistently) {
    // The inputs are text because that is how a value edited by hand would look. The wanted
    // numbers have the 16-bit width of the record.
    struct Tilfaelde {
        const char* sek;
        const char* oere;
        const char* tid;
        const char* pris;
        std::uint16_t wantSek;
        std::uint16_t wantOere;
        const char* wantTid;
        const char* wantPris;
    };
    // Numbers outside 0 to 65535 are held to the nearest limit and their texts are rebuilt: 65535
    // s is 18:12:15. A text that disagrees with its number, or is no time or amount, is rebuilt
    // too. In the fourth row 19:26:40 is 70000 s, which is 4464 once 65536 is taken off, so number
    // and text agree and the text stays.
    const Tilfaelde tilfaelde[] = {
        {"-5", "-100", "00:00:10", "-1,00", 0, 0, "00:00:00", "0,00"},
        {"99999", "70000", "27:46:39", "700,00", 65535, 65535, "18:12:15", "655,35"},
        {"60", "25", "00:00:10", "9,99", 60, 25, "00:01:00", "0,25"},
        {"4464", "1250", "19:26:40", "12,50", 4464, 1250, "19:26:40", "12,50"}, // a real 70 000 s call
        {"30", "26", "kort", "billig", 30, 26, "00:00:30", "0,26"},
    };
    for (const Tilfaelde& t : tilfaelde) {
        SCOPED_TRACE(std::string(t.sek) + " " + t.tid);
        MaaleRig rig;
        // Without this mark the key would count as settled and no question would come.
        rig.store.WriteBool(kSidsteOpkald, "Registreret", false);
        rig.store.WriteDate(kSidsteOpkald, "Dato", EncodeDateTime(2000, 3, 14, 9, 0, 0));
        rig.store.WriteString(kSidsteOpkald, "Klokken", "09:00");
        rig.store.WriteString(kSidsteOpkald, "Forbindelse", "Net");
        rig.store.WriteString(kSidsteOpkald, "Sek", t.sek);
        rig.store.WriteString(kSidsteOpkald, "Oere", t.oere);
        rig.store.WriteString(kSidsteOpkald, "Tid", t.tid);
        rig.store.WriteString(kSidsteOpkald, "Pris", t.pris);
        rig.dialogs.answers.push_back(DlgAnswer::Ok);
        rig.maaler->Backup().GenskabVedStart();
        ASSERT_EQ(rig.dialogs.shown.size(), 1u);
        // The question has to show the stored text before any correction. The comma after it makes
        // sure the whole value is matched and not just its beginning.
        EXPECT_NE(rig.dialogs.shown[0].text.find(std::string("der varede ") + t.tid + ","), std::string::npos)
            << rig.dialogs.shown[0].text;
        const auto opkald = rig.Opkald();
        ASSERT_EQ(opkald.size(), 1u);
        EXPECT_EQ(opkald[0].Sek, t.wantSek);
        EXPECT_EQ(opkald[0].Oere, t.wantOere);
        EXPECT_EQ(opkald[0].Tid, t.wantTid);
        EXPECT_EQ(opkald[0].Pris, t.wantPris);
    }
}

// A backup without "Registreret" (written by hand, or cut short before the flag) is a call recorded
// already: nothing is asked or added at start.
TEST(SidsteOpkald, AMissingRegistreretCountsAsRecorded) {
    MaaleRig rig;
    rig.store.WriteDate(kSidsteOpkald, "Dato", EncodeDateTime(2000, 3, 14, 9, 0, 0));
    rig.store.WriteString(kSidsteOpkald, "Klokken", "09:00");
    rig.store.WriteString(kSidsteOpkald, "Forbindelse", "Net");
    rig.store.WriteString(kSidsteOpkald, "Sek", "60");
    rig.store.WriteString(kSidsteOpkald, "Oere", "25");
    rig.store.WriteString(kSidsteOpkald, "Tid", "00:01:00");
    rig.store.WriteString(kSidsteOpkald, "Pris", "0,25");
    ASSERT_FALSE(rig.store.ValueExists(kSidsteOpkald, "Registreret"));
    rig.dialogs.answers.push_back(DlgAnswer::Ok);
    rig.maaler->Backup().GenskabVedStart();
    EXPECT_TRUE(rig.dialogs.shown.empty());
    EXPECT_TRUE(rig.Opkald().empty());
}

// Refusing also sets "Registreret" to "1", otherwise the same question would return at the next
// start.
TEST(SidsteOpkald, CancelDiscardsTheCallForGood) {
    MaaleRig rig;
    Afbrudt45(rig);
    rig.dialogs.answers.push_back(DlgAnswer::Cancel);
    rig.maaler->Backup().GenskabVedStart();
    EXPECT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_TRUE(rig.Opkald().empty());
    EXPECT_EQ(rig.Backup("Registreret"), "1");
}

// This is a crash after the call was appended but before it was marked. The copy is put in the
// file by hand, and the recovery must recognise it there, or the call would be recorded twice.
TEST(SidsteOpkald, CallAlreadyLastInItsFileIsNeitherAskedNorAdded) {
    MaaleRig rig;
    Afbrudt45(rig);
    const TOpkald kopi = rig.maaler->Backup().LaesKopi();
    // The file is chosen from the start of the call, the same way the recovery finds it.
    ASSERT_TRUE(rig.data.GemOpkald(kopi, rig.data.DatafilNavn(kopi.Start)));
    rig.maaler->Backup().GenskabVedStart();
    EXPECT_TRUE(rig.dialogs.shown.empty());
    EXPECT_EQ(rig.Opkald().size(), 1u);
    EXPECT_EQ(rig.Backup("Registreret"), "1");
}

// Killed between its record and "Registreret", then another call reached the month's file: the call is
// found anywhere in the file, not only as its last record, and is not added twice.
TEST(SidsteOpkald, ARecordedCallIsKnownWhereverItStandsInItsMonth) {
    MaaleRig rig;
    Afbrudt45(rig);
    const TOpkald kopi = rig.maaler->Backup().LaesKopi();
    const std::string fil = rig.data.DatafilNavn(kopi.Start);
    TOpkald foer = kopi;
    foer.Start = EncodeDateTime(2000, 3, 1, 8, 0, 0);
    foer.Klokken = "08:00";
    TOpkald efter = kopi;
    efter.Start = EncodeDateTime(2000, 3, 15, 13, 0, 0);
    efter.Klokken = "13:00";
    for (const TOpkald& o : {foer, kopi, efter}) {
        ASSERT_TRUE(rig.data.GemOpkald(o, fil));
    }
    rig.maaler->Backup().GenskabVedStart();
    EXPECT_TRUE(rig.dialogs.shown.empty()) << rig.dialogs.shown[0].text;
    EXPECT_EQ(rig.Opkald().size(), 3u);
    EXPECT_EQ(rig.Backup("Registreret"), "1");
}

// A read-only or full hive: the backup goes to a small file in the data folder, the user is told once,
// and the next start offers the call from it; once recorded the file is gone.
TEST(SidsteOpkald, ABackupTheHiveCannotTakeIsKeptInTheDataFolderAndRecovered) {
    MaaleRig rig;
    TTakstOrdning o;
    rig.Ordning(o);
    rig.registry.skrivebeskyttet = true;
    rig.Ring();
    rig.Koer(45000);
    const auto meldt = [&] {
        int n = 0;
        for (const auto& d : rig.dialogs.shown) {
            n += d.text.find("Indstillingerne kan ikke skrives") != std::string::npos ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(meldt(), 1) << "told once, not at every backup";
    const std::string reserve = rig.dir.File("kmsidste.dat");
    ASSERT_TRUE(std::filesystem::exists(reserve));
    rig.Opret(); // the program dies; the hive is writable again at the next start
    rig.registry.skrivebeskyttet = false;
    rig.dialogs.answers.push_back(DlgAnswer::Ok);
    rig.maaler->Backup().GenskabVedStart();
    const auto opkald = rig.Opkald();
    ASSERT_EQ(opkald.size(), 1u);
    // While the settings fail they are tried every second, and the file takes each of those seconds.
    EXPECT_EQ(opkald[0].Sek, 45);
    EXPECT_EQ(opkald[0].Start, EncodeDateTime(2000, 3, 15, 12, 0, 0));
    EXPECT_FALSE(std::filesystem::exists(reserve));
    rig.maaler->Backup().GenskabVedStart();
    EXPECT_EQ(rig.Opkald().size(), 1u) << "recovered once";
}

// The call starts in February and is recovered in March. The file follows the start of the call,
// not the clock at recovery.
TEST(SidsteOpkald, CallOfAnotherMonthGoesToItsOwnMonthsFile) {
    MaaleRig rig(EncodeDateTime(2000, 2, 28, 9, 30, 0));
    Afbrudt45(rig);
    rig.clock.Set(EncodeDateTime(2000, 3, 2, 8, 0, 0));
    rig.maaler->Backup().GenskabVedStart();
    EXPECT_EQ(rig.Opkald(EncodeDate(2000, 2, 1)).size(), 1u);
    EXPECT_TRUE(rig.Opkald(EncodeDate(2000, 3, 1)).empty());
}

TEST(SidsteOpkald, FirstCallOfAFreshInstallationIsSafeToo) {
    MaaleRig rig;
    // Makes sure that the key really is missing, so that the later "0" must come from the call's
    // own backup.
    ASSERT_FALSE(rig.store.ValueExists("SidsteOpkald", "Registreret"));
    Afbrudt45(rig);
    EXPECT_EQ(rig.Backup("Registreret"), "0");
    EXPECT_EQ(rig.Backup("Klokken"), "12:00");
    rig.maaler->Backup().GenskabVedStart();
    EXPECT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_EQ(rig.Opkald().size(), 1u);
}

TEST(SidsteOpkald, NoRecoveryWhenBackupsAreOff) {
    MaaleRig rig;
    Afbrudt45(rig);
    // Backups are switched off after one was written. The recovery then neither asks nor touches
    // the mark.
    rig.store.WriteBool("Start", "OpkaldsBU", false);
    rig.maaler->Backup().GenskabVedStart();
    EXPECT_TRUE(rig.dialogs.shown.empty());
    EXPECT_EQ(rig.Backup("Registreret"), "0");
}

TEST(SidsteOpkald, UnwritableDataFileIsReportedAndOfferedAgain) {
    MaaleRig rig;
    Afbrudt45(rig);
    rig.files.failWrite = true;
    rig.maaler->Backup().GenskabVedStart();
    // The first dialog is the question and the second reports the failed write.
    ASSERT_EQ(rig.dialogs.shown.size(), 2u);
    EXPECT_EQ(rig.dialogs.shown[1].icon, DlgIcon::Error);
    EXPECT_EQ(rig.Backup("Registreret"), "0");
}

// The disk fills while the first backup of a call is made durable. Taken as written, the next backup
// would wait for the next "BUSekunder" interval, and a crash before it would find the previous call's
// backup, recorded, and lose this call; so the backup is written again at the next second.
TEST(SidsteOpkald, ABackupLostWithItsBatchIsWrittenAgainAtTheNextSecond) {
    MaaleRig rig;
    TTakstOrdning o;
    rig.Ordning(o);
    rig.Ring();
    rig.Koer(20000);
    rig.LaegPaa();
    ASSERT_EQ(rig.Backup("Registreret"), "1");
    rig.clock.Set(EncodeDateTime(2000, 3, 16, 9, 0, 0));
    rig.registry.tabBatch = true;
    rig.Ring();
    rig.Koer(1000);
    EXPECT_EQ(rig.Backup("Registreret"), "1"); // nothing of the new call is stored yet
    rig.registry.tabBatch = false;
    rig.Koer(1000);
    EXPECT_EQ(rig.Backup("Registreret"), "0");
    rig.Opret();
    // The lost batch was told once (its backup went to the data folder meanwhile).
    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_NE(rig.dialogs.shown[0].text.find("Indstillingerne kan ikke skrives"), std::string::npos);
    rig.dialogs.answers.push_back(DlgAnswer::Ok);
    rig.maaler->Backup().GenskabVedStart();
    ASSERT_EQ(rig.dialogs.shown.size(), 2u);
    EXPECT_EQ(rig.dialogs.shown[1].title, "Tilføj opkald");
    EXPECT_NE(rig.dialogs.shown[1].text.find("16-03-2000 kl. 09:00"), std::string::npos)
        << rig.dialogs.shown[1].text;
    EXPECT_EQ(rig.Opkald().size(), 2u);
}

TEST(SidsteOpkald, BackupKeyValuesAndDefaults) {
    MaaleRig rig;
    SidsteOpkald& key = rig.maaler->Backup();
    // An empty key still gives a usable record: zero times, the price "0" without decimals, and
    // today's date without a time of day as the start.
    const TOpkald leer = key.LaesKopi();
    EXPECT_EQ(leer.Klokken, "00:00");
    EXPECT_EQ(leer.Tid, "00:00:00");
    EXPECT_EQ(leer.Pris, "0");
    EXPECT_EQ(leer.Start, rig.clock.Today());
    rig.store.WriteInteger("SidsteOpkald", "Sek", 70000);
    rig.store.WriteString("SidsteOpkald", "Forbindelse", std::string(40, 'x'));
    const TOpkald lang = key.LaesKopi();
    // Reading the copy wraps the number to 16 bits, giving 4464, whereas the recovery tested above
    // holds 99999 to 65535. The two steps must not be confused.
    EXPECT_EQ(lang.Sek, 70000 - 65536);
    // A name of 40 characters is cut to the 32 the record is expected to hold.
    EXPECT_EQ(lang.Forbindelse.size(), 32u);
}

} // namespace
} // namespace km::test
