/*
 * Tests what happens when the program closes: the access check, the question about a connection it
 * dialled itself, the end of the run log, and the saving of the connection name and a settings
 * backup. CloseQuery(true) is a close by the user, which a refusal or Cancel can stop;
 * CloseQuery(false) comes from the system and must go through without questions. The hooks append
 * to steps_, which shows both their order and that they were called at all. Once a
 * ShutdownSequence has completed its steps, a further CloseQuery on it does not repeat them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ShutdownSequence.h"
#include "settings/MemoryRegistry.h"
#include "support/FakeDialupNetwork.h"
#include "support/FakeTilslut.h"
#include "support/Fakes.h"
#include "support/PlainDurableFiles.h"

namespace km {
namespace {

namespace fs = std::filesystem;

class ShutdownSequenceTest : public ::testing::Test {
protected:
    // The test's own name is part of the folder name, so the tests do not find each other's backup
    // files.
    ShutdownSequenceTest()
        : folder_(fs::temp_directory_path() /
                  ("km-luk-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          store_(registry_, clock_), defaults_(MakeContext()),
          luk_(values_, store_, files_, defaults_, dialogs_, network_) {
        luk_.ProgLogAfslut = [this] {
            // Records the flag as it was at the moment of the call: "proglog:0" proves that the
            // run log was ended before Afslutter was set.
            steps_.push_back("proglog:" + std::string(values_.Afslutter ? "1" : "0"));
        };
        luk_.HarAdgangTilAfslut = [this] {
            steps_.push_back("adgang");
            return adgang_;
        };
        luk_.Tilslut = &tilslut_;
        values_.Forbindelsesnavn = "Mit net";
    }
    // Runs after a failed ASSERT too, since that merely leaves the test body, so no folder stays
    // behind.
    ~ShutdownSequenceTest() override { fs::remove_all(folder_); }

    // Called while defaults_ is being initialised, so it may use only members declared above that
    // one, here folder_.
    StartContext MakeContext() {
        fs::create_directories(folder_);
        StartContext c;
        c.programmappe = "/nowhere/";
        c.datamappe = folder_.string() + "/";
        return c;
    }
    fs::path BackupFile() const { return folder_ / "kaldomtr.ini"; }
    std::string Stored(const std::string& name) { return store_.ReadString("Start", name, "<none>"); }

    fs::path folder_;
    MemoryRegistry registry_;
    test::FakeClock clock_;
    test::PlainDurableFiles files_;
    SettingsStore store_;
    StartDefaults defaults_;
    ProgramValues values_;
    test::RecordingDialogs dialogs_;
    test::FakeDialupNetwork network_;
    test::FakeTilslut tilslut_;
    // Must stay below the objects passed to it. steps_ and adgang_ may follow, because the hooks
    // that use them are set in the constructor body, when all members exist.
    ShutdownSequence luk_;
    std::vector<std::string> steps_;
    bool adgang_ = true;
};

TEST_F(ShutdownSequenceTest, ClosesInOrderWithoutAQuestionWhenTheProgramDialedNothing) {
    EXPECT_TRUE(luk_.CloseQuery(true));
    EXPECT_EQ(steps_, (std::vector<std::string>{"adgang", "proglog:0"})); // the run log before Afslutter
    EXPECT_TRUE(values_.Afslutter);
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_EQ(Stored("Forbindelse"), "Mit net");
    EXPECT_TRUE(fs::exists(BackupFile())); // "BUReg" is on by default

    luk_.GemPosition(17, 640);
    EXPECT_EQ(Stored("Top"), "17");
    EXPECT_EQ(Stored("Left"), "640");
}

TEST_F(ShutdownSequenceTest, RefusedAccessChangesNothing) {
    adgang_ = false;
    // With a connection of its own the program would have something to ask about, so the empty
    // dialog list shows that the refusal comes before the question.
    tilslut_.rasConn = 42;
    EXPECT_FALSE(luk_.CloseQuery(true));
    EXPECT_EQ(steps_, (std::vector<std::string>{"adgang"}));
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_FALSE(values_.Afslutter);
    EXPECT_EQ(Stored("Forbindelse"), "<none>");
    EXPECT_FALSE(fs::exists(BackupFile()));
}

TEST_F(ShutdownSequenceTest, OwnConnectionQuestionCancelYesAndNo) {
    network_.Connect(42, "Mit net", RASCS_Connected);
    tilslut_.rasConn = 42;

    dialogs_.answers = {DlgAnswer::Cancel};
    EXPECT_FALSE(luk_.CloseQuery(true));
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, "Afbryd før programmet afsluttes?");
    EXPECT_EQ(dialogs_.shown[0].title, "Advarsel");
    EXPECT_EQ(dialogs_.shown[0].buttons, DlgButtons::YesNoCancel);
    EXPECT_EQ(dialogs_.shown[0].icon, DlgIcon::None);
    EXPECT_EQ(steps_, (std::vector<std::string>{"adgang"})); // run-log record still open
    EXPECT_FALSE(values_.Afslutter);
    EXPECT_TRUE(network_.hangUps.empty());

    // Cancel leaves the sequence ready to run again: a second close on the same object starts over
    // and completes.
    dialogs_.answers = {DlgAnswer::Yes};
    EXPECT_TRUE(luk_.CloseQuery(true));
    EXPECT_EQ(tilslut_.afbrudt, 1); // hung up through the meter, which records the call
    EXPECT_TRUE(values_.Afslutter);
}

TEST_F(ShutdownSequenceTest, AnsweringNoLeavesTheLineUp) {
    tilslut_.rasConn = 42;
    dialogs_.answers = {DlgAnswer::No};
    EXPECT_TRUE(luk_.CloseQuery(true));
    EXPECT_TRUE(network_.hangUps.empty());
    EXPECT_EQ(tilslut_.afbrudt, 0);
    EXPECT_EQ(tilslut_.rasConn, 42u);
    EXPECT_EQ(tilslut_.kopier, 1); // the call left up has its backup of this moment
    EXPECT_TRUE(values_.Afslutter);
}

TEST_F(ShutdownSequenceTest, ClosedBeforeTheConnectionsWindowExistsKeepsTheStoredConnection) {
    store_.WriteString("Start", "Forbindelse", "Sidste net");
    luk_.Tilslut = nullptr;
    // The empty name in memory must not replace the stored one, or the next start would lose the
    // last used connection.
    values_.Forbindelsesnavn.clear();
    EXPECT_TRUE(luk_.CloseQuery(false));
    EXPECT_TRUE(values_.Afslutter);
    EXPECT_EQ(Stored("Forbindelse"), "Sidste net");
}

TEST_F(ShutdownSequenceTest, SystemCloseAsksNothingAndRunsTheStepsOnce) {
    adgang_ = false; // would refuse, but the system is closing the program
    tilslut_.rasConn = 42;
    EXPECT_TRUE(luk_.CloseQuery(false));
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_EQ(tilslut_.afbrudt, 1); // what the program dialed is hung up and recorded
    // No "adgang" entry: in a system close the access hook is not even called.
    EXPECT_EQ(steps_, (std::vector<std::string>{"proglog:0"}));
    EXPECT_TRUE(values_.Afslutter);
    EXPECT_EQ(Stored("Forbindelse"), "Mit net");

    // A second request (another signal, then the window's own close) does not end the run log again.
    EXPECT_TRUE(luk_.CloseQuery(true));
    // Still one entry although this close is interactive and adgang_ is false, so a finished
    // sequence does not ask for access again either.
    EXPECT_EQ(steps_.size(), 1u);
}

TEST_F(ShutdownSequenceTest, ASystemCloseWithoutTheRightToCloseLeavesTheRunOpen) {
    struct Tilfaelde {
        int sikkerhed;
        bool idAfslut;
        const char* bruger;
        bool aabenIkkeInteraktiv; // the run's record stays open when the system closes the program
    };
    const Tilfaelde tilfaelde[] = {
        {0, true, kIkkeIdentificeret, false}, // never asks: nothing to hide
        {1, true, kIkkeIdentificeret, true},
        {2, true, kIkkeIdentificeret, true},
        {2, false, kIkkeIdentificeret, false}, // closing needs no identification
        {1, true, "Anna", false},              // someone was identified
    };
    for (const Tilfaelde& t : tilfaelde) {
        SCOPED_TRACE(std::to_string(t.sikkerhed) + (t.idAfslut ? " idAfslut " : " ") + t.bruger);
        for (const bool interaktiv : {false, true}) {
            // values_.Afslutter stays true from earlier rounds, yet the run log must be ended
            // again, so what makes the steps run once belongs to the object and each round needs a
            // new one.
            ShutdownSequence luk(values_, store_, files_, defaults_, dialogs_, network_);
            bool afsluttet = false;
            luk.ProgLogAfslut = [&] { afsluttet = true; };
            store_.WriteInteger("Start", "Sikkerhed", t.sikkerhed);
            store_.WriteBool("Start", "IDAfslut", t.idAfslut);
            values_.AktuelBruger = t.bruger;
            EXPECT_TRUE(luk.CloseQuery(interaktiv));
            // For the row {1, true, not identified} the user's close ends the record, while the
            // system's close leaves it open, so the next start can list it as an incorrect
            // shutdown.
            EXPECT_EQ(afsluttet, interaktiv || !t.aabenIkkeInteraktiv) << "interaktiv " << interaktiv;
            EXPECT_TRUE(values_.Afslutter);
        }
    }
}

// Settings that live in memory because the hive could not be opened are never written over the backups.
TEST_F(ShutdownSequenceTest, SettingsOfThisRunOnlyAreNotBackedUp) {
    values_.MidlertidigeIndstillinger = true;
    EXPECT_TRUE(luk_.CloseQuery(true));
    EXPECT_TRUE(values_.Afslutter);
    EXPECT_FALSE(fs::exists(BackupFile()));
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(ShutdownSequenceTest, AFailingRunLogOrBackupNeverKeepsTheProgramOpen) {
    // The exception must not escape CloseQuery. It also passes without a dialog, since the single
    // one counted below belongs to the backup.
    luk_.ProgLogAfslut = [] { throw std::runtime_error("disk full"); };
    // Neither of the two folders in the path exists, so the backup cannot be written there.
    store_.WriteString("Start", "BURegFil", (folder_ / "missing" / "folder" / "x.ini").string());
    EXPECT_TRUE(luk_.CloseQuery(true));
    EXPECT_TRUE(values_.Afslutter);
    ASSERT_EQ(dialogs_.shown.size(), 1u); // the backup failure is reported
    EXPECT_EQ(dialogs_.shown[0].icon, DlgIcon::Error);
}

} // namespace
} // namespace km
