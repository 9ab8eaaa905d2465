/*
 * Backs up the settings store to an ini file and restores it, over an in-memory registry and a
 * temporary folder. An export writes the text values of the first-level sections and keeps a
 * differing older file as ".bak"; an import writes the file's values into the store within one
 * batch, changing and adding values but deleting none. Both return a Udfald that is true on
 * success and otherwise carries a message. The exit and start hooks do the same according to
 * switches in the store itself, and programs set to start at connections go through an approval
 * callback first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "settings/Bruger.h"
#include "settings/IniFile.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsBackup.h"
#include "settings/StartDefaults.h"
#include "support/Fakes.h"
#include "support/FileText.h"
#include "support/PaaEngelsk.h"
#include "support/PlainDurableFiles.h"
#include "support/TabtBatchRegistry.h"
#include "support/TempDir.h"

using namespace km;

namespace {

using km::test::FileContents;
using km::test::WriteFileContents;

// Sees how the backup uses the hive: batch nesting, writes outside a batch, a write that fails.
class ProbeRegistry : public MemoryRegistry {
public:
    int depth = 0;
    int batches = 0;
    int writesOutsideBatch = 0;
    int failAfterWrites = -1; // the write after this many fails
    int stringWrites = 0;

    bool WriteString(const std::string& path, const std::string& name, const std::string& value) override {
        // With failAfterWrites at 2, two string writes go through and the third is refused. It is
        // neither counted nor stored, so stringWrites stays at 2 and later ones fail as well; -1
        // switches this off.
        if (failAfterWrites >= 0 && stringWrites >= failAfterWrites) {
            return false;
        }
        ++stringWrites;
        if (depth == 0) {
            ++writesOutsideBatch;
        }
        return MemoryRegistry::WriteString(path, name, value);
    }
    void BeginBatch() override {
        if (depth++ == 0) {
            ++batches;
        }
    }
    bool EndBatch() override {
        --depth;
        return true;
    }
};

// The order of the members matters: the store is built from the registry and clock above it, and
// the ini path from dir, so those must be constructed first.
struct BackupFixture : ::testing::Test {
    ProbeRegistry registry;
    test::FakeClock clock{EncodeDateTime(2000, 3, 15, 10, 30, 0)};
    SettingsStore store{registry, clock};
    test::PlainDurableFiles files;
    test::TempDir dir;
    std::string ini = dir.File("kaldomtr.ini");

    // Puts in the kinds of value that an export treats differently: numbers and flags kept as
    // text, dates, a key that holds only a date, a deeper key, a binary user record and a text in
    // the root.
    void Fill() {
        store.WriteInteger("Start", "LydTid", 15);
        store.WriteBool("Start", "Tray", true);
        store.WriteString("Start", "Lydfil", "Æblegrød €.wav");
        store.WriteDate("Start", "StartDato", EncodeDate(2000, 3, 1));
        store.WriteDate("Start", "SlutDato", EncodeDate(2000, 3, 31));
        store.WriteInteger("Start", "Brugere", 2);
        store.WriteString("KM_Tele", "Takstordning", "TDK Dag");
        store.WriteDate("SidsteOpkald", "Dato", EncodeDateTime(2000, 3, 14, 9, 0, 0));
        store.WriteString("SidsteOpkald", "Registreret", "1");
        store.WriteDate("Tele", "StartDato", EncodeDate(2000, 2, 1));
        store.WriteString("Takster\\TDK Dag", "Takst1", "250");
        store.WriteBinaryData("B0", Bytes(59, 0x41));
        registry.WriteString(kSettingsRoot, "RootText", "x");
    }
};

} // namespace

TEST(BackupFileName, ReplacesTheExtensionOrAppendsOne) {
    // Only a dot in the last path component counts: "/d.x/noext" gets ".bak" appended, and of
    // "a.b.c" just ".c" goes.
    const std::pair<const char*, const char*> cases[] = {
        {"/d/kaldomtr.ini", "/d/kaldomtr.bak"},
        {"/d/takster.km2", "/d/takster.bak"},
        {"/d/noext", "/d/noext.bak"},
        {"/d.x/noext", "/d.x/noext.bak"},
        {"/d/a.b.c", "/d/a.b.bak"},
        {"rel.ini", "rel.bak"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(BackupFileName(in), out) << in;
    }
}

TEST_F(BackupFixture, ExportHoldsFirstLevelStringsOnlyInWindows1252) {
    Fill();
    ASSERT_TRUE(EksporterIndstillinger(store, files, ini));
    // Dates skipped by name wherever they stand, root values and "Takster\..." left out; a key left with
    // no string value ("Tele") has no section; "Takster" itself holds no values.
    EXPECT_EQ(FileContents(ini),
              "[Start]\r\nLydTid=15\r\nTray=1\r\nLydfil=\xC6\x62legr\xF8\x64 \x80.wav\r\nBrugere=2\r\n\r\n"
              "[KM_Tele]\r\nTakstordning=TDK Dag\r\n\r\n"
              "[SidsteOpkald]\r\nRegistreret=1\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists(BackupFileName(ini)));
}

TEST_F(BackupFixture, RestoreBringsBackDeletedAndOldValuesAndKeepsAddedOnes) {
    Fill();
    ASSERT_TRUE(EksporterIndstillinger(store, files, ini));
    // One change of each sort: a value deleted, one altered, one added, a whole section erased and
    // a new section made. The file undoes the first, second and fourth and knows nothing of the
    // others.
    store.DeleteKey("Start", "Tray");
    store.WriteString("Start", "Lydfil", "ny.wav");
    store.WriteString("Start", "Tilføjet", "bliver");
    store.EraseSection("KM_Tele");
    store.WriteString("KM_Ny", "Takstordning", "Egen");
    const int batchesBefore = registry.batches;

    ASSERT_TRUE(ImporterIndstillinger(store, files, ini));
    EXPECT_EQ(store.ReadString("Start", "Tray", "?"), "1");
    EXPECT_EQ(store.ReadString("Start", "Lydfil", "?"), "Æblegrød €.wav");
    EXPECT_EQ(store.ReadString("Start", "Tilføjet", "?"), "bliver");
    EXPECT_EQ(store.ReadString("KM_Tele", "Takstordning", "?"), "TDK Dag");
    EXPECT_EQ(store.ReadString("KM_Ny", "Takstordning", "?"), "Egen");
    EXPECT_EQ(store.ReadString("Takster\\TDK Dag", "Takst1", "?"), "250");
    // The import wrote within one batch.
    EXPECT_EQ(registry.batches, batchesBefore + 1);
    EXPECT_EQ(registry.depth, 0);
}

TEST_F(BackupFixture, RestoreOntoAnEmptyHiveLeavesDatesTodayAndNoUserRecords) {
    Fill();
    ASSERT_TRUE(EksporterIndstillinger(store, files, ini));
    ProbeRegistry fresh;
    SettingsStore empty{fresh, clock};
    ASSERT_TRUE(ImporterIndstillinger(empty, files, ini));
    EXPECT_EQ(fresh.writesOutsideBatch, 0);
    // The export left the dates out, so the new hive has none and ReadDate gives the clock's day,
    // not 1 March 2000.
    EXPECT_EQ(empty.ReadDate("Start", "StartDato"), clock.Today());
    EXPECT_EQ(empty.ReadDate("SidsteOpkald", "Dato"), clock.Today());
    // "Brugere" returns as 2 although "B0" does not: the number is stored as text, while the
    // record is binary and was not exported.
    EXPECT_EQ(empty.ReadInteger("Start", "Brugere", 0), 2);
    Bytes record;
    EXPECT_FALSE(empty.ReadBinaryData("B0", record));
    EXPECT_FALSE(empty.SectionExists("Takster"));
    EXPECT_EQ(empty.ReadString("Start", "LydTid", ""), "15");
}

TEST_F(BackupFixture, TwoBackupsLeaveTheFirstAsBak) {
    store.WriteString("Start", "Version", "første");
    ASSERT_TRUE(EksporterIndstillinger(store, files, ini));
    store.WriteString("Start", "Version", "anden");
    ASSERT_TRUE(EksporterIndstillinger(store, files, ini));
    store.WriteString("Start", "Version", "tredje");
    ASSERT_TRUE(EksporterIndstillinger(store, files, ini));
    // After the third export the file of the second has become ".bak", and the first, "første", is
    // gone: one older copy is kept.
    EXPECT_EQ(IniFile::Load(files, BackupFileName(ini))->Read("Start", "Version"), "anden");
    EXPECT_EQ(IniFile::Load(files, ini)->Read("Start", "Version"), "tredje");
    // Nothing else is left in the folder (no temporary files).
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) {
        ++entries;
    }
    EXPECT_EQ(entries, 2);

    // A backup of unchanged settings leaves both copies as they are; the ".bak" still differs.
    ASSERT_TRUE(EksporterIndstillinger(store, files, ini));
    // Had an unchanged export moved the file as well, ".bak" would now read "tredje" and the last
    // differing copy would be lost.
    ASSERT_TRUE(EksporterIndstillinger(store, files, ini));
    EXPECT_EQ(IniFile::Load(files, BackupFileName(ini))->Read("Start", "Version"), "anden");
}

TEST_F(BackupFixture, TheBackupFileIsTheUsersAloneUnderUmask022) {
    Fill();
    // This mask still lets others read a file created with mode 0666, so the owner-only rights
    // seen below must come from the export. The mask belongs to the whole process and is put back
    // before the ASSERT, which leaves the function on failure.
    const mode_t old = ::umask(022);
    const bool ok = static_cast<bool>(EksporterIndstillinger(store, files, ini));
    ::umask(old);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::filesystem::status(ini).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(BackupFixture, ImportOfSectionsWithBackslashesReachesDeeperKeysAndFoldsCase) {
    store.WriteString("Start", "LydTid", "15");
    // The headers cover the special cases: another case than the stored "Start", a path to a
    // deeper key, an empty name and a section without values.
    WriteFileContents(ini,
                      "; standard schemes\r\n[start]\r\nlydtid=30\r\n\r\n[Takster\\TDK Dag]\r\nTakst1=250\r\n"
                      "Dato=01-03-2000\r\n[]\r\nB0=not a user record\r\n[Takster\\Tom]\r\n");
    ASSERT_TRUE(ImporterIndstillinger(store, files, ini));
    // Just one name, in the spelling stored first: "lydtid" overwrote "LydTid" instead of adding a
    // second value.
    EXPECT_EQ(store.ReadSection("Start"), std::vector<std::string>{"LydTid"});
    EXPECT_EQ(store.ReadString("Start", "LydTid", ""), "30");
    // "[Takster\Tom]" has no values and so creates no key.
    EXPECT_EQ(store.ReadSubSections("Takster"), std::vector<std::string>{"TDK Dag"});
    // A "Dato" in a file is an ordinary text value; the import never writes binary values.
    EXPECT_EQ(store.ReadString("Takster\\TDK Dag", "Dato", ""), "01-03-2000");
    // A section without a name does not write into the root, where the user records are.
    EXPECT_TRUE(store.RootValueNames().empty());
}

TEST_F(BackupFixture, MissingFileImportsNothingAndExportCreatesIt) {
    // A missing file counts as success without a single write, so the store is still empty when it
    // is exported below and the new file has no bytes.
    EXPECT_TRUE(ImporterIndstillinger(store, files, dir.File("none.ini")));
    EXPECT_EQ(registry.WriteCount(), 0);
    EXPECT_TRUE(EksporterIndstillinger(store, files, dir.File("new.ini")));
    EXPECT_EQ(FileContents(dir.File("new.ini")), "");
}

TEST_F(BackupFixture, AWriteThatFailsEndsTheImportAndKeepsWhatWasWritten) {
    WriteFileContents(ini, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    // x and y go through and z is refused. The message names the value that failed, and there is
    // no rollback: y remains.
    registry.failAfterWrites = 2;
    const Udfald r = ImporterIndstillinger(store, files, ini);
    EXPECT_FALSE(r);
    EXPECT_NE(r.Besked().find("'z'"), std::string::npos) << r.Besked();
    EXPECT_EQ(store.ReadString("A", "y", ""), "2");
    EXPECT_FALSE(store.ValueExists("B", "z"));
    EXPECT_EQ(registry.depth, 0);
}

// The disk fills while an import or the users are made durable: every write said true, yet nothing stayed.
// Programs that an import would start at every connection are shown and take effect only when approved;
// a slot that stays as it is, or only gets a menu program, asks nothing.
TEST_F(BackupFixture, ProgramsAnImportWouldStartAtEveryConnectionWaitForApproval) {
    // Slot 2 already holds the same program with its "chk2" set, so the identical lines in the
    // file change nothing and need no question.
    store.WriteString("KM_Tele", "Sti2", "/usr/bin/kendt");
    store.WriteString("KM_Tele", "chk2", "1");
    // Slot 1 has both a path and "chk1=1" and is the one asked about; slot 3 has a path but no
    // "chk3", so it goes in unasked.
    WriteFileContents(ini, "[KM_Net]\r\nSti1=/tmp/ond\r\nParameter1=-x\r\nchk1=1\r\nBeskriv1=Ny\r\n"
                           "Sti3=/usr/bin/menu\r\n"
                           "[KM_Tele]\r\nSti2=/usr/bin/kendt\r\nchk2=1\r\n"
                           "[Start]\r\nLydTid=30\r\n");
    for (const bool ja : {false, true}) {
        SCOPED_TRACE(ja ? "approved" : "refused");
        store.EraseSection("KM_Net");
        std::vector<std::vector<std::string>> spurgt;
        ASSERT_TRUE(ImporterIndstillinger(store, files, ini, [&](const std::vector<std::string>& p) {
            spurgt.push_back(p);
            return ja;
        }));
        EXPECT_EQ(spurgt, (std::vector<std::vector<std::string>>{{"KM_Net: /tmp/ond -x"}}));
        EXPECT_EQ(store.ReadString("Start", "LydTid", ""), "30");
        // A refusal holds back the path and the "chk1" mark, but not the slot's description or the
        // rest of the file.
        EXPECT_EQ(store.ReadString("KM_Net", "Beskriv1", ""), "Ny");
        EXPECT_EQ(store.ReadString("KM_Net", "Sti3", ""), "/usr/bin/menu");
        EXPECT_EQ(store.ReadString("KM_Net", "Sti1", ""), ja ? "/tmp/ond" : "");
        EXPECT_EQ(store.ReadString("KM_Net", "chk1", ""), ja ? "1" : "");
    }
    // Nobody to ask: left out.
    store.EraseSection("KM_Net");
    ASSERT_TRUE(ImporterIndstillinger(store, files, ini));
    EXPECT_EQ(store.ReadString("KM_Net", "chk1", ""), "");
}

TEST(SettingsBatch, ABatchLostAtItsEndIsAFailure) {
    test::TempDir dir;
    test::PlainDurableFiles files;
    test::TabtBatchRegistry registry;
    test::FakeClock clock;
    SettingsStore store{registry, clock};
    const std::string ini = dir.File("kaldomtr.ini");
    WriteFileContents(ini, "[A]\r\nx=1\r\n");
    // From here the registry loses a batch when it ends, so the failure shows up only after the
    // last write. No single value is to blame, and the message names the file instead.
    registry.tabBatch = true;
    const Udfald r = ImporterIndstillinger(store, files, ini);
    EXPECT_FALSE(r);
    EXPECT_NE(r.Besked().find(ini), std::string::npos) << r.Besked();
    EXPECT_FALSE(GemBrugere(store, TBrugere{}));
    registry.tabBatch = false;
    EXPECT_TRUE(ImporterIndstillinger(store, files, ini));
    EXPECT_EQ(store.ReadString("A", "x", ""), "1");
    EXPECT_TRUE(GemBrugere(store, TBrugere{}));
}

TEST_F(BackupFixture, AValueThatIsNotTextEndsTheExportWithTheEarlierSectionsWritten) {
    store.WriteString("A", "x", "1");
    store.WriteString("B", "y", "2");
    // The sections are written in order, and the export stops at this value: "A" is complete, "B"
    // keeps what came before it, and "C" is never reached.
    registry.WriteBinary(store.KeyPath("B"), "Klump", Bytes{1, 2, 3});
    store.WriteString("B", "after", "3");
    store.WriteString("C", "z", "4");
    const Udfald r = EksporterIndstillinger(store, files, ini);
    EXPECT_FALSE(r);
    EXPECT_NE(r.Besked().find("'Klump'"), std::string::npos) << r.Besked();
    const auto back = IniFile::Load(files, ini);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Read("A", "x"), "1");
    EXPECT_EQ(back->Read("B", "y"), "2");
    EXPECT_FALSE(back->HasSection("C"));
}

TEST_F(BackupFixture, AnUnwritableTargetFailsAndLeavesTheOldBackupsAlone) {
    store.WriteString("Start", "Version", "gammel");
    ASSERT_TRUE(EksporterIndstillinger(store, files, ini));
    const Udfald missingFolder = EksporterIndstillinger(store, files, dir.File("no/such/folder.ini"));
    EXPECT_FALSE(missingFolder);
    EXPECT_FALSE(missingFolder.Besked().empty());
    // A folder can be renamed just like a file, so the checks below make sure that it was not
    // moved to "folder.bak".
    std::filesystem::create_directory(dir.File("folder.ini"));
    EXPECT_FALSE(EksporterIndstillinger(store, files, dir.File("folder.ini")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.ini")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("folder.bak")));
    EXPECT_EQ(IniFile::Load(files, ini)->Read("Start", "Version"), "gammel");
}

TEST_F(BackupFixture, HooksFollowTheirSwitchesAndTheBackupFileSetting) {
    const StartDefaults defaults{StartContext{"/usr/share/kaldometer/", dir.path.string(), 1024, 200}};
    const std::string standard = dir.File("kaldomtr.ini");
    store.WriteString("Start", "Version", "2.1.0");

    // "BUReg" is on by default and "BURegFil" defaults to the data folder.
    ASSERT_TRUE(SikkerhedskopierVedAfslutning(store, files, defaults));
    EXPECT_EQ(IniFile::Load(files, standard)->Read("Start", "Version"), "2.1.0");

    const std::string other = dir.File("andet.ini");
    store.WriteString("Start", "BURegFil", other);
    ASSERT_TRUE(SikkerhedskopierVedAfslutning(store, files, defaults));
    EXPECT_TRUE(std::filesystem::exists(other));
    // Setting "BURegFil" changed the settings, so another export to the standard file would have
    // left a ".bak" beside it. Its absence shows that the export went to the chosen file alone.
    EXPECT_FALSE(std::filesystem::exists(BackupFileName(standard)));

    store.WriteBool("Start", "BUReg", false);
    // Removed first, so that its absence afterwards proves that the switched-off hook wrote
    // nothing, though it returns success.
    std::filesystem::remove(other);
    ASSERT_TRUE(SikkerhedskopierVedAfslutning(store, files, defaults));
    EXPECT_FALSE(std::filesystem::exists(other));

    // "GendanReg" is off by default: nothing is read, "Version" stays.
    WriteFileContents(other, "[Start]\r\nLydTid=45\r\nVersion=2.0.0\r\n");
    ASSERT_TRUE(GendanVedStart(store, files, defaults));
    EXPECT_FALSE(store.ValueExists("Start", "LydTid"));
    EXPECT_EQ(store.ReadString("Start", "Version", ""), "2.1.0");

    // The hook now reads the file that "BURegFil" still points to. "LydTid" comes from it as 45,
    // but "Version" ends as 2.2.0, neither the 2.1.0 of the store nor the 2.0.0 of the file, so it
    // is not taken from the backup.
    store.WriteBool("Start", "GendanReg", true);
    ASSERT_TRUE(GendanVedStart(store, files, defaults));
    EXPECT_EQ(store.ReadInteger("Start", "LydTid", 0), 45);
    EXPECT_EQ(store.ReadString("Start", "Version", ""), "2.2.0");
}

TEST_F(BackupFixture, AnExportReadsBackWithPythonsConfigparser) {
    if (std::system("python3 -c 'import configparser' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not available";
    }
    store.WriteString("Start", "Lydfil", "Æblegrød €.wav");
    store.WriteString("Start", "Opkaldsmappe", "/home/søren/Kaldometer/");
    store.WriteString("KM_Tele\\Net", "Ignored", "deeper key");
    store.WriteString("KM_Tele Net", "Takstordning", "TDK Dag; 50% rabat");
    store.WriteString("Tilslut", "Højde", "320");
    ASSERT_TRUE(EksporterIndstillinger(store, files, ini));

    const std::string script = dir.File("read.py");
    const std::string out = dir.File("out.txt");
    // interpolation=None keeps the "%" in "50% rabat" literal, and optionxform = str stops
    // configparser from lowering the names. The doubled backslashes leave \n for Python to read.
    WriteFileContents(script, "import configparser, sys\n"
                              "cp = configparser.ConfigParser(interpolation=None)\n"
                              "cp.optionxform = str\n"
                              "cp.read(sys.argv[1], encoding='cp1252')\n"
                              "with open(sys.argv[2], 'w', encoding='utf-8', newline='\\n') as f:\n"
                              "    for s in cp.sections():\n"
                              "        for k, v in cp.items(s):\n"
                              "            f.write(s + '|' + k + '|' + v + '\\n')\n");
    ASSERT_EQ(std::system(("python3 '" + script + "' '" + ini + "' '" + out + "'").c_str()), 0);
    EXPECT_EQ(FileContents(out), "Start|Lydfil|Æblegrød €.wav\n"
                                 "Start|Opkaldsmappe|/home/søren/Kaldometer/\n"
                                 "KM_Tele Net|Takstordning|TDK Dag; 50% rabat\n"
                                 "Tilslut|Højde|320\n");
}

// The question before a restored backup may start programs lists them one to a line between the file's
// name and the question, in either language; only "Ja" lets them in.
TEST(SpoergOmProgrammer, ListsTheProgramsInBothLanguagesAndOnlyYesAccepts) {
    test::RecordingDialogs dialogs;
    // The callback is made once, before the switch to English, and still asks in English below, so
    // the language is chosen at the time of the question.
    const GodkendProgrammer godkend = SpoergOmProgrammer(dialogs, "/tmp/kaldomtr.ini");
    dialogs.answers = {DlgAnswer::No, DlgAnswer::Yes};
    EXPECT_FALSE(godkend({"/usr/bin/a -x", "/usr/bin/b"}));
    {
        const test::PaaEngelsk engelsk;
        EXPECT_TRUE(godkend({"/usr/bin/a -x", "/usr/bin/b"}));
    }
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Filen '/tmp/kaldomtr.ini' sætter programmer, der startes ved hver forbindelse:\n"
              "\n/usr/bin/a -x\n/usr/bin/b\n\nSkal programmerne bruges?");
    EXPECT_EQ(dialogs.shown[1].text,
              "The file '/tmp/kaldomtr.ini' sets programs to be started at every connection:\n"
              "\n/usr/bin/a -x\n/usr/bin/b\n\nShould the programs be used?");
    EXPECT_EQ(dialogs.shown[1].icon, DlgIcon::Warning);
}
