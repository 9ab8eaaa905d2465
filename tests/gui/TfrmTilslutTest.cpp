/*
 * Drives the connections window together with the status window through real Qt widgets, on a
 * simulated modem network, an in-memory registry and recorders for dialogs and shell. Entries and
 * the settings read at start go in first; then Start() builds the run, the status window and the
 * connections window in that order. From there a test acts by clicks, menu actions or direct
 * calls, and dialling moves on as the test advances the network's clock and polls the tracer.
 * Results are read from the widgets, the shared values, the settings store and the files on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/Adgang.h"
#include "app/UiInvoker.h"
#include "calllog/Datafiler.h"
#include "common/Faelles.h"
#include "gui/MaalerKobling.h"
#include "gui/TfrmIndstillinger.h"
#include "gui/TfrmKM.h"
#include "gui/TfrmTilslut.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"
#include "platform/sim/SimModemNetwork.h"
#include "settings/MemoryRegistry.h"
#include "support/FakeAutostart.h"
#include "support/FakePasswordHasher.h"
#include "support/FakeSecretStore.h"
#include "support/Fakes.h"
#include "support/PlainDurableFiles.h"
#include "support/RecordingSound.h"
#include "support/TestKoersel.h"
#include "tariffs/TakstOrdning.h"

namespace km::gui {
namespace {

namespace fs = std::filesystem;
using platform::sim::SimEntry;
using platform::sim::SimModemNetwork;

// Both windows on the simulated modem network, whose clock the test moves; the tracer is polled by hand.
class TfrmTilslutTest : public ::testing::Test {
protected:
    // Process id and test name go into the folder name, so that test programs running side by side
    // do not share files. The order matters: the start defaults take their paths from the folder,
    // and the network keeps its files in a subfolder of it.
    TfrmTilslutTest()
        : folder_(fs::temp_directory_path() /
                  ("km-tilslut-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "program");
        StartContext c;
        c.programmappe = folder_.string() + "/program/";
        c.datamappe = folder_.string() + "/";
        defaults_ = std::make_unique<StartDefaults>(c);
        dump_ = (folder_ / "status.txt").string();
        // The network asks this lambda for the time, so a change of simMs_ counts at its next
        // look. The captured this holds, as the destructor drops the network before the members
        // go.
        net_ =
            std::make_unique<SimModemNetwork>(folder_.string() + "/net/", [this] { return simMs_.load(); });
        net_->DeleteEntry(SimModemNetwork::kDemoEntry);
    }
    // Takes things down in the reverse of Start(): the connections window was given the status
    // window, both were given the run, and all three the network. The folder goes last, when
    // nobody uses its files any more.
    ~TfrmTilslutTest() override {
        tilslut_.reset();
        km_.reset();
        koersel_.reset();
        net_.reset();
        fs::remove_all(folder_);
    }

    // ASSERT leaves only the function it stands in and needs a void return, so a refused entry is
    // reported here by name while the test body goes on. The entries share one number; the tests
    // tell them apart by name.
    void Entry(const std::string& navn, bool isdn = true, const std::string& bruger = {},
               const std::string& kode = {}) {
        SimEntry e;
        e.name = navn;
        e.number = "12345678";
        e.isdn = isdn;
        e.user = bruger;
        ASSERT_EQ(net_->AddEntry(e, kode), kRasOk) << navn;
    }
    // Call it after setting boxes_, shell_ or kontrollerVedStart_, since they are read here. Each
    // object is handed references to the ones made before it, which fixes the order. Only the
    // status window is shown; a test that clicks in the connections window shows that itself.
    TfrmTilslut& Start() {
        // The meter's boxes as the connections window's own.
        koersel_.emplace(values_, store_, *defaults_, *net_, ui_, *boxes_, clock_, files_);
        km_ = std::make_unique<TfrmKM>(StatusWindowContext{
            **koersel_, values_, store_, *defaults_, *net_, dialogs_, *shell_, clock_, dump_, {}});
        tilslut_ = std::make_unique<TfrmTilslut>(TilslutVindueKontekst{**koersel_, *km_, values_, store_,
                                                                       *defaults_, *boxes_, *shell_, clock_,
                                                                       *net_, files_, secrets_});
        // Makes the widgets without showing the window, so that Find() works right after Start().
        // With the flag off they are missing until show().
        if (kontrollerVedStart_) {
            tilslut_->LavKontroller(); // as the first show makes them
        }
        km_->show();
        return *tilslut_;
    }
    // Searches by object name at any depth below w. A miss is recorded as a failure with the name,
    // and null comes back.
    template <class T> T* Find(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QListWidget* Liste() { return Find<QListWidget>(*tilslut_, "lwForbindelser"); }
    QString Panel0() { return Find<QLabel>(*tilslut_, "StatusBar1Panel0")->text(); }
    QString Status() { return Find<QLabel>(*km_, "lblStatus")->text(); }
    QAction* Item(const char* name) { return Find<QAction>(*tilslut_, name); }
    // A real mouse click instead of setCurrentRow, so that the way from the user to the model is
    // covered. visualItemRect gives viewport coordinates, hence the click goes to the viewport and
    // not to the list. Row 0 is "Opret ny forbindelse", so entries count from 1.
    void Vaelg(int row) {
        QListWidget* lw = Liste();
        const QRect r = lw->visualItemRect(lw->item(row));
        QTest::mouseClick(lw->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(lw->currentRow(), row);
    }
    std::vector<std::string> Dump() const {
        std::vector<std::string> lines;
        std::ifstream in(dump_);
        for (std::string l; std::getline(in, l);) {
            lines.push_back(l);
        }
        return lines;
    }
    void Poll() { (*koersel_)->Tracer().Poll(); }
    // Time moves first and the poll follows, so that the tracer sees the state belonging to the
    // new time. clock_ is a separate clock and stands still here: time spent dialling does not add
    // to the measured call.
    void Sim(std::int64_t ms) {
        simMs_ += ms;
        Poll();
    }

    // The order of the members follows their initialisers: store_ is built on registry_ and
    // clock_, and boxes_ and shell_ point at recorders declared before them.
    fs::path folder_;
    std::atomic<std::int64_t> simMs_{1'700'000'000'000};
    MemoryRegistry registry_;
    test::FakeClock clock_;
    SettingsStore store_{registry_, clock_};
    std::unique_ptr<StartDefaults> defaults_;
    ProgramValues values_;
    std::unique_ptr<SimModemNetwork> net_;
    DirectUiInvoker ui_;
    test::RecordingDialogs dialogs_;
    // A pointer, so that a test can put real Qt boxes in place before Start(). The status window
    // gets dialogs_ in either case.
    Dialogs* boxes_ = &dialogs_;
    test::RecordingShell recordingShell_;
    Shell* shell_ = &recordingShell_;
    test::PlainDurableFiles files_;
    test::FakeSecretStore secrets_;
    std::string dump_;
    std::optional<test::TestKoersel> koersel_;
    std::unique_ptr<TfrmKM> km_;
    std::unique_ptr<TfrmTilslut> tilslut_;
    bool kontrollerVedStart_ = true;
};

// Row 0 creates a new entry and does not count as one: a click on it leaves the panel at 0, the
// dial button off and the chosen name empty.
TEST_F(TfrmTilslutTest, AnEmptyPhonebookShowsOnlyTheCreateItemWithNothingSelected) {
    TfrmTilslut& w = Start();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarnvig's Kaldometer - Forbindelser"));
    QListWidget* lw = Liste();
    ASSERT_EQ(lw->count(), 1);
    EXPECT_EQ(lw->item(0)->text(), QStringLiteral("Opret ny forbindelse"));
    EXPECT_EQ(lw->viewMode(), QListView::IconMode);
    EXPECT_TRUE(lw->selectedItems().isEmpty());
    EXPECT_FALSE(Find<QToolButton>(w, "btnKaldOp")->isEnabled());
    EXPECT_FALSE(Find<QToolButton>(*km_, "btnTilslut")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(w, "panAdgangsopl")->isEnabled());

    w.show();
    Vaelg(0);
    EXPECT_EQ(Panel0(), QStringLiteral("0 forbindelse(r)"));
    EXPECT_FALSE(Find<QToolButton>(w, "btnKaldOp")->isEnabled());
    EXPECT_FALSE(Item("popKaldOp")->isVisible());
    EXPECT_TRUE(values_.Forbindelsesnavn.empty());
}

// Selection runs both ways: a click must reach the model, the shared name and the credentials, and
// a choice from outside must move the list's row. Alfa is row 1 and Beta row 2; their different
// user names show that the field is reloaded and not left over.
TEST_F(TfrmTilslutTest, ClicksAndTheStatusWindowsChoiceReachTheModelAndTheListShowsWhatTheModelHolds) {
    Entry("Alfa");
    Entry("Beta");
    store_.WriteString("KM_Alfa", "Brugernavn", "ole");
    store_.WriteString("KM_Beta", "Brugernavn", "eva");
    TfrmTilslut& w = Start();
    w.show();
    QLineEdit* bruger = Find<QLineEdit>(w, "txtBrugerNavn");
    ASSERT_EQ(w.Model().ValgtEmne(), 1) << "the stored connection, else the first entry";

    Vaelg(2); // the user's click
    EXPECT_EQ(w.Model().ValgtEmne(), 2);
    EXPECT_EQ(values_.Forbindelsesnavn, "Beta");
    EXPECT_EQ(bruger->text(), QStringLiteral("eva"));
    EXPECT_TRUE(Find<QToolButton>(*km_, "btnTilslut")->isEnabled());

    w.VaelgEmne(1); // the status window's menu of entries
    EXPECT_EQ(Liste()->currentRow(), 1);
    EXPECT_EQ(w.Model().ValgtEmne(), 1);
    EXPECT_EQ(values_.Forbindelsesnavn, "Alfa");
    EXPECT_EQ(bruger->text(), QStringLiteral("ole"));
    EXPECT_EQ(w.ListeTekster(), (std::vector<std::string>{"Opret ny forbindelse", "Alfa", "Beta"}));

    Vaelg(0); // "Opret ny forbindelse": no entry, the status window's dial button goes grey
    EXPECT_EQ(w.ValgtIndeks(), 0);
    EXPECT_FALSE(Find<QToolButton>(*km_, "btnTilslut")->isEnabled());
}

// The model works alone at first: it picks Beta and starts a call before any list exists. Showing
// the window must then render that whole state at once. A list that selected a row while being
// filled could otherwise pull the choice from 2 back to 1.
TEST_F(TfrmTilslutTest, ItsControlsAreMadeLateAndShowWhatTheModelRenderedBefore) {
    Entry("Alfa");
    Entry("Beta");
    store_.WriteString("KM_Beta", "Brugernavn", "eva");
    store_.WriteBool("Tilslut", "Adgangsopl", false);
    kontrollerVedStart_ = false;
    TfrmTilslut& w = Start();
    EXPECT_EQ(w.findChild<QListWidget*>(QStringLiteral("lwForbindelser")), nullptr)
        << "the model is made at start, the controls wait for the first show";
    EXPECT_EQ(w.Model().ValgtEmne(), 1);
    w.VaelgEmne(2);                        // the status window's menu of entries
    (*koersel_)->Maaling().StartMaaling(); // a call's start: the list off, the dial item "Afbryd"
    ASSERT_EQ(values_.Forbindelsesnavn, "Beta");

    w.show();
    QListWidget* lw = Liste();
    ASSERT_EQ(lw->count(), 3);
    EXPECT_EQ(lw->item(2)->text(), QStringLiteral("Beta"));
    EXPECT_EQ(lw->currentRow(), 2);
    EXPECT_FALSE(lw->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(w, "txtBrugerNavn")->text(), QStringLiteral("eva"));
    EXPECT_TRUE(Find<QToolButton>(w, "btnKaldOp")->isEnabled());
    EXPECT_TRUE(Find<QWidget>(w, "panAdgangsopl")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(w, "panAdgangsopl")->isVisible());
    EXPECT_FALSE(Item("mnuAdgangsopl")->isChecked());
    EXPECT_EQ(Panel0(), QStringLiteral("2 forbindelse(r)"));
    EXPECT_EQ(Item("popKaldOp")->text(), QStringLiteral("Afbryd"));
    EXPECT_TRUE(Item("popKaldOp")->isVisible());
    EXPECT_TRUE(Item("mnuEgenskaber")->isEnabled());
    // Nothing the controls signalled while they were made reached the model.
    EXPECT_EQ(w.Model().ValgtEmne(), 2);
    EXPECT_EQ(values_.Forbindelsesnavn, "Beta");
}

TEST_F(TfrmTilslutTest, ANameOfThirtyThreeCharactersWarnsOnceAndIsListed) {
    const std::string navn = "Internet med et meget langt navn!"; // 33 characters
    ASSERT_EQ(navn.size(), 33u);
    Entry(navn);
    Entry("Kort");
    Start();
    std::vector<test::RecordingDialogs::Shown> advarsler; // beside them: no scheme chosen yet
    for (const auto& d : dialogs_.shown) {
        if (d.text.find("32 karakterer") != std::string::npos) {
            advarsler.push_back(d);
        }
    }
    ASSERT_EQ(advarsler.size(), 1u);
    // With 0 as its second argument rfind can match only at the very start, so this is a test for
    // a prefix; the rest of the text is left open.
    EXPECT_EQ(advarsler[0].text.rfind("Forbindelsen '" + navn + "' er på mere end 32 karakterer.", 0), 0u);
    EXPECT_EQ(advarsler[0].title, "");
    EXPECT_EQ(advarsler[0].icon, DlgIcon::Warning);
    EXPECT_EQ(Liste()->count(), 3);
    EXPECT_EQ(Liste()->item(1)->text().toStdString(), navn);
}

// Takes one call from the idle window to its record in the call file. The typed user and password
// are those given to the simulated entry. Two clocks are at work: Sim() carries the dialling
// forward, while clock_ alone makes the measured time.
TEST_F(TfrmTilslutTest, DialConnectAndHangUpWithTheButtonsAndStatusTexts) {
    Entry("ISDN Net", true, "ole", "hemmelig");
    store_.WriteBool("Start", "ISDN", true); // charged time starts with the call
    TfrmTilslut& w = Start();
    w.show();
    Vaelg(1);
    EXPECT_EQ(Status(), QStringLiteral("ISDN Net"));
    EXPECT_EQ(Panel0(), QStringLiteral("1 forbindelse(r)"));
    QToolButton* tilslut = Find<QToolButton>(*km_, "btnTilslut");
    QToolButton* afbryd = Find<QToolButton>(*km_, "btnAfbryd");
    EXPECT_TRUE(tilslut->isEnabled());
    Find<QLineEdit>(w, "txtBrugerNavn")->setText(QStringLiteral("ole"));
    Find<QLineEdit>(w, "txtAdgangskode")->setText(QStringLiteral("hemmelig"));
    EXPECT_EQ(Find<QLineEdit>(w, "txtAdgangskode")->echoMode(), QLineEdit::Password);

    Poll(); // the tracer knows the lines that were up before
    QTest::mouseClick(Find<QToolButton>(w, "btnKaldOp"), Qt::LeftButton);
    EXPECT_TRUE(w.isHidden()) << "\"Kald op\" closes the window";
    EXPECT_TRUE(values_.EgetOpkald);
    EXPECT_NE(w.RasConn(), 0u);
    // Steps of 100 ms, at most 20 of them or 2 seconds, end at the first change of the status. A
    // larger step could pass over the dialling text that is checked next.
    for (int i = 0; i < 20 && Status() == QStringLiteral("ISDN Net"); ++i) {
        Sim(100);
    }
    EXPECT_EQ(Status(), QStringLiteral("Ringer op til ISDN Net..."));
    EXPECT_TRUE(tilslut->isHidden());
    EXPECT_FALSE(afbryd->isHidden());
    EXPECT_FALSE(Liste()->isEnabled()) << "the list is off while charged time runs";
    EXPECT_EQ(Item("popKaldOp")->text(), QStringLiteral("Afbryd"));

    for (int i = 0; i < 10 && Status() != QStringLiteral("Tilsluttet til ISDN Net"); ++i) {
        Sim(1000);
    }
    ASSERT_EQ(Status(), QStringLiteral("Tilsluttet til ISDN Net")) << "the typed password was accepted";
    // clock_ moves 2000 ms and the online timer's handler is called by hand, so 00:00:02 shows
    // without waiting, however many seconds the network's clock passed while dialling.
    clock_.Advance(2000);
    (*koersel_)->Maaling().timOnlineTimer();
    EXPECT_EQ(Find<QLabel>(*km_, "lblTid")->text(), QStringLiteral("00:00:02"));

    QTest::mouseClick(afbryd, Qt::LeftButton);
    EXPECT_EQ(Status(), QStringLiteral("ISDN Net"));
    EXPECT_FALSE(tilslut->isHidden());
    EXPECT_TRUE(afbryd->isHidden());
    EXPECT_TRUE(Liste()->isEnabled());
    EXPECT_EQ(Item("popKaldOp")->text(), QStringLiteral("Tilslut"));
    EXPECT_EQ(w.RasConn(), 0u);
    EXPECT_EQ(net_->ActiveHandleOf("ISDN Net"), 0u) << "hung up";
    const auto lines = Dump();
    const std::vector<std::string> want = {"Ringer op til ISDN Net...", "Tilsluttet til ISDN Net",
                                           "Afbryder forbindelsen...", "ISDN Net afbrudt", "ISDN Net"};
    // Each search starts at the last hit, so other lines may stand between, but the order must
    // hold. A missing line leaves the iterator at the end, and the texts after it are then
    // reported too.
    auto it = lines.begin();
    for (const auto& s : want) {
        it = std::find(it, lines.end(), s);
        EXPECT_NE(it, lines.end()) << "missing or out of order: " << s;
    }
    // Counted because the checks inside the callback say nothing if it is not run; one call must
    // give one record.
    int opkald = 0;
    LaesMaaned(files_, values_.Opkaldsfil, 1, 31, [&](const TOpkald& o) {
        ++opkald;
        EXPECT_EQ(o.Forbindelse, "ISDN Net");
        EXPECT_EQ(o.Tid, "00:00:02");
    });
    EXPECT_EQ(opkald, 1);
}

// Coming back to an entry reloads its fields from what was saved, so each half saves, leaves for
// Beta and returns. Beta has no password and empties the field, which makes the one seen on return
// a reloaded one.
TEST_F(TfrmTilslutTest, AClearedSaveBoxEmptiesThePasswordOnTheNextSelection) {
    Entry("Alfa");
    Entry("Beta");
    TfrmTilslut& w = Start();
    w.show();
    auto* bruger = Find<QLineEdit>(w, "txtBrugerNavn");
    auto* kode = Find<QLineEdit>(w, "txtAdgangskode");
    auto* gemKode = Find<QCheckBox>(w, "chkKode");
    auto* gem = Find<QPushButton>(w, "cmdGem");
    Vaelg(1);
    bruger->setText(QStringLiteral("ole"));
    kode->setText(QStringLiteral("hemmelig"));
    gemKode->setChecked(true);
    QTest::mouseClick(gem, Qt::LeftButton);
    Vaelg(2);
    EXPECT_TRUE(kode->text().isEmpty());
    Vaelg(1);
    EXPECT_EQ(kode->text(), QStringLiteral("hemmelig"));
    EXPECT_TRUE(gemKode->isChecked());

    gemKode->setChecked(false);
    QTest::mouseClick(gem, Qt::LeftButton);
    Vaelg(2);
    Vaelg(1);
    EXPECT_EQ(bruger->text(), QStringLiteral("ole"));
    EXPECT_TRUE(kode->text().isEmpty());
    EXPECT_FALSE(gemKode->isChecked());
}

// Beta gets a stored section so that its removal can be seen: Yes takes both the section KM_Beta
// and the phonebook entry, No takes neither.
TEST_F(TfrmTilslutTest, DeletingWithYesRemovesTheSectionAndTheEntryWithNoNothingChanges) {
    Entry("Alfa");
    Entry("Beta");
    store_.WriteString("KM_Beta", "Beskriv1", "Post");
    TfrmTilslut& w = Start();
    w.show();
    Vaelg(2);
    dialogs_.shown.clear();
    dialogs_.answers = {DlgAnswer::No};
    Item("mnuSlet")->trigger();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, "Ønsker du at slette 'Beta'?");
    EXPECT_EQ(dialogs_.shown[0].title, "Slet forbindelse");
    EXPECT_TRUE(store_.SectionExists("KM_Beta"));
    EXPECT_EQ(Liste()->count(), 3);
    std::vector<std::string> navne;
    net_->EnumEntries(navne);
    EXPECT_EQ(navne, (std::vector<std::string>{"Alfa", "Beta"}));

    dialogs_.answers = {DlgAnswer::Yes};
    Item("mnuSlet")->trigger();
    EXPECT_FALSE(store_.SectionExists("KM_Beta"));
    // The vector still holds both names from before, so this passes only if the call replaces the
    // old contents and does not add to them.
    net_->EnumEntries(navne);
    EXPECT_EQ(navne, std::vector<std::string>{"Alfa"});
    ASSERT_EQ(Liste()->count(), 2);
    EXPECT_EQ(Liste()->currentRow(), 1);
    EXPECT_EQ(values_.Forbindelsesnavn, "Alfa");
}

TEST_F(TfrmTilslutTest, ProgramsStartForRealOpenDocumentsAndReportMissingFiles) {
    platform::QtShell qtShell;
    shell_ = &qtShell;
    Entry("Net");
    const std::string mappe = folder_.string() + "/arbejde/";
    fs::create_directories(mappe);
    store_.WriteString("KM_Net", "Beskriv1", "Opret fil");
    store_.WriteString("KM_Net", "Sti1", "/bin/sh");
    // Three words for the shell: -c, the quoted command, and anden. sh puts the first word after
    // the command into $0, so touch makes "en fil.txt" and "anden". Both names are relative and
    // land in the folder given by Start1.
    store_.WriteString("KM_Net", "Parameter1", "-c 'touch \"en fil.txt\" \"$0\"' anden");
    store_.WriteString("KM_Net", "Start1", mappe);
    store_.WriteString("KM_Net", "Sti3", "/ingen/saadan/fil");
    store_.WriteString("KM_Net", "Start3", mappe);
    TfrmTilslut& w = Start();
    w.show();
    Vaelg(1);
    // Emitting the signal runs the menu's refresh without opening the menu.
    emit Find<QMenu>(w, "mnuFunktioner")->aboutToShow();
    QAction* p1 = Item("mnuProgram1");
    EXPECT_TRUE(p1->isVisible());
    EXPECT_EQ(p1->text(), QStringLiteral("Opret fil"));
    EXPECT_FALSE(Item("mnuProgram2")->isVisible());
    EXPECT_EQ(p1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
    dialogs_.shown.clear();
    p1->trigger();
    // The program may still be running when trigger() returns, so its files are waited for: up to
    // 100 rounds of 20 ms, 2 seconds in all.
    for (int i = 0; i < 100 && !(fs::exists(mappe + "en fil.txt") && fs::exists(mappe + "anden")); ++i) {
        QTest::qWait(20);
    }
    EXPECT_TRUE(fs::exists(mappe + "en fil.txt")) << "one quoted word with a blank";
    EXPECT_TRUE(fs::exists(mappe + "anden")) << "the word after the quoted command";
    EXPECT_TRUE(dialogs_.shown.empty());

    Item("mnuProgram3")->trigger();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    // The message joins start folder and path as they are stored. The folder ends in a slash and
    // the path begins with one, so two stand together in the expected text.
    EXPECT_EQ(dialogs_.shown[0].text,
              "Kaldometer kunne ikke køre programmet " + mappe + "/ingen/saadan/fil.");
    EXPECT_EQ(dialogs_.shown[0].title, "Tarnvig's Kaldometer");
    EXPECT_EQ(dialogs_.shown[0].icon, DlgIcon::Information);
}

TEST_F(TfrmTilslutTest, ADocumentIsOpenedWithTheDesktopsApplication) {
    Entry("Net");
    const std::string dok = folder_.string() + "/brev.txt";
    std::ofstream(dok) << "hej";
    store_.WriteString("KM_Net", "Sti2", dok);
    store_.WriteString("KM_Net", "Parameter2", "ignoreres");
    TfrmTilslut& w = Start();
    w.show();
    Vaelg(1);
    dialogs_.shown.clear();
    // Number 2 picks Sti2. A text file is not started as a program: its path alone goes to the
    // shell to be opened, and Parameter2 stays unused.
    w.KoerProgram(2);
    EXPECT_EQ(recordingShell_.opened, std::vector<std::string>{dok});
    EXPECT_TRUE(recordingShell_.started.empty());
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(TfrmTilslutTest, MenusFollowTheSelectionAndLaterWindowsStayDisabled) {
    Entry("Net");
    // A stored name that matches no entry leaves nothing selected, whereas with no name stored the
    // first entry is taken.
    store_.WriteString("Start", "Forbindelse", "ingen");
    TfrmTilslut& w = Start();
    w.show();
    emit Find<QMenu>(w, "mnuForbindelse")->aboutToShow();
    for (const char* name : {"mnuSlet", "mnuEgenskaber", "mnuTakst", "mnuNulstil"}) {
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
    }
    EXPECT_EQ(Item("mnuKaldOp")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(Item("mnuEgenskaber")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Return));
    EXPECT_EQ(Item("mnuIndstillinger")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    Vaelg(1);
    emit Find<QMenu>(w, "mnuForbindelse")->aboutToShow();
    EXPECT_TRUE(Item("mnuSlet")->isEnabled());
    EXPECT_TRUE(Item("mnuEgenskaber")->isEnabled());
    EXPECT_FALSE(Item("mnuTakst")->isEnabled()) << "no tariff wizard yet";
    EXPECT_TRUE(Item("popKaldOp")->isVisible());
    emit Find<QMenu>(w, "mnuFunktioner")->aboutToShow();
    for (const char* name : {"mnuPrissammenligning", "mnuMaaned", "mnuImport", "mnuSikkerhedskopi"}) {
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(Item("mnuSkille")->isVisible());

    bool koert = false;
    // Setting a handler is what turns the button on; the menu item of the same command was off
    // just before. The click must then run the handler.
    const Abonnement maaned = (*koersel_)->SaetKommando(Kommando::Maanedsoversigt, [&] { koert = true; });
    EXPECT_TRUE(Find<QToolButton>(w, "btnMaaned")->isEnabled());
    QTest::mouseClick(Find<QToolButton>(w, "btnMaaned"), Qt::LeftButton);
    EXPECT_TRUE(koert);
}

// Plays a user who cannot identify himself: no code comes back, whatever is asked.
class IngenKode : public IdentificationPrompt {
public:
    std::optional<std::string> AskCode(int) override { return std::nullopt; }
};

// "&Sikkerhedskopi..." opens the settings dialog on its backup page, after the settings' access check.
TEST_F(TfrmTilslutTest, BackupOpensTheSettingsOnTheirBackupPageAfterTheAccessCheck) {
    Entry("Net");
    TfrmTilslut& w = Start();
    test::FakeAutostart autostart;
    TProgLog progLog((folder_ / "kmss").string(), files_, clock_);
    test::FakePasswordHasher hasher;
    test::RecordingSound sound;
    TfrmIndstillinger indstil(store_, files_, *defaults_, dialogs_, autostart, progLog, hasher, sound,
                              km_.get());
    ASSERT_FALSE(indstil.Model().Opret(clock_.Now()));
    IngenKode prompt;
    // The access check is built on the users in the dialog's model, so the dialog must exist first
    // and is given the check afterwards.
    Adgang adgang(store_, indstil.Model().Brugere(), values_, hasher, prompt, dialogs_);
    indstil.SaetAdgang(&adgang);
    // Connects the run's commands to the dialog, which turns the backup item on. Declared after
    // the dialog, these subscriptions are destroyed before it.
    const std::vector<Abonnement> kommandoer = TilbydKommandoer(**koersel_, indstil);
    emit Find<QMenu>(w, "mnuFunktioner")->aboutToShow();
    ASSERT_TRUE(Item("mnuSikkerhedskopi")->isEnabled());

    QString side;
    // The dialog runs its event loop inside trigger(), so the look at it is queued beforehand: the
    // timer fires in that loop, reads the tab and sends Escape, which lets trigger() return. If
    // the dialog stays shut, the timer fires in processEvents() instead, finds nothing visible and
    // leaves side empty.
    const auto aabn = [&] {
        side.clear();
        QTimer::singleShot(0, &indstil, [&] {
            if (indstil.isVisible()) {
                auto* tabs = indstil.findChild<QTabWidget*>(QStringLiteral("pageControl"));
                side = tabs->tabText(tabs->currentIndex());
                QTest::keyClick(&indstil, Qt::Key_Escape);
            }
        });
        Item("mnuSikkerhedskopi")->trigger();
        QApplication::processEvents(); // the check above, when the dialog did not open
    };
    aabn();
    EXPECT_EQ(side, QStringLiteral("Sikkerhedskopiering"));

    // Identification at every protected action and nobody who could identify: the dialog stays shut.
    store_.WriteInteger("Start", "Sikkerhed", 2);
    aabn();
    EXPECT_TRUE(side.isEmpty());
}

TEST_F(TfrmTilslutTest, HidingStoresThePositionAndTheAboutBoxNamesProgramVersionAndMaker) {
    // These differ from what hide() must store later, 300 against at least 310 and "0" against
    // "1", so the checks cannot pass on old values.
    store_.WriteString("Tilslut", "Højde", "300");
    store_.WriteString("Tilslut", "Adgangsopl", "0");
    TfrmTilslut& w = Start();
    EXPECT_EQ(w.height(), 300);
    // The default width, or wider where the window's texts need it: no label is shortened.
    w.show();
    EXPECT_GE(w.width(), 360);
    EXPECT_FALSE(Item("mnuAdgangsopl")->isChecked());
    w.show();
    // The minimum depends on the fonts. A width 60 above it is one the layout can give exactly, so
    // the stored number can be compared with bredde.
    const int bredde = w.minimumSizeHint().width() + 60;
    const int hoejde = std::max(310, w.minimumSizeHint().height());
    w.resize(bredde, hoejde);
    Item("mnuAdgangsopl")->trigger();
    EXPECT_TRUE(Find<QWidget>(w, "panAdgangsopl")->isVisible());
    EXPECT_LE(w.minimumSizeHint().width(), bredde) << "the width also holds the credentials panel";
    const QSize vist = w.size();
    w.hide();
    EXPECT_EQ(store_.ReadString("Tilslut", "Højde", "?"), std::to_string(vist.height()));
    EXPECT_EQ(store_.ReadString("Tilslut", "Bredde", "?"), std::to_string(vist.width()));
    EXPECT_EQ(vist.width(), bredde);
    EXPECT_EQ(store_.ReadString("Tilslut", "Adgangsopl", "?"), "1");

    QString tekst;
    // VisOm() returns only when the box is closed, so reading and accepting it are queued first
    // and run in the box's event loop. Without accept() the test would hang.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            tekst = box->windowTitle() + "|" + box->text() + "|" + box->informativeText();
            box->accept();
        }
    });
    w.VisOm();
    EXPECT_EQ(tekst,
              QStringLiteral("Om Kaldometer|Tarnvig's Kaldometer|Version 2.2.0\n\nTarnvig's Software"));

    // The program ends with the window open: its place is stored all the same.
    w.show();
    w.resize(430, 333);
    tilslut_.reset();
    EXPECT_EQ(store_.ReadString("Tilslut", "Højde", "?"), "333");
}

TEST_F(TfrmTilslutTest, TheToolBarsPictureButtonsAllFitAtTheStoredWidthAndShowTheirHints) {
    TfrmTilslut& w = Start();
    w.show();
    ASSERT_GE(w.width(), 360);
    auto* bar = Find<QToolBar>(w, "ToolBar1");
    // Qt's own name for the arrow that takes the buttons a tool bar has no room for; absent or
    // hidden, it means that all of them fit.
    const QToolButton* mere = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(mere == nullptr || !mere->isVisible()) << "no button behind the extension arrow";
    const std::pair<const char*, const char*> knapper[] = {
        {"btnKaldOp", "Kald op"},
        {"btnTakst", "Takst og programmer"},
        {"btnOversigt", "Opkaldsoversigt"},
        {"btnMaaned", "Månedsforbrug"},
        {"btnPrissammenligning", "Prissammenligning"},
        {"btnIndstillinger", "Indstillinger"},
        {"btnBrugere", "Brugere"},
        {"btnAfslut", "Afslut Kaldometer"},
    };
    // Below 0, since the first button may sit at x 0; each one after must lie strictly to the
    // right of the one before.
    int forrige = -1;
    for (const auto& [name, hint] : knapper) {
        auto* b = Find<QToolButton>(w, name);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisible()) << name;
        EXPECT_TRUE(bar->rect().contains(b->geometry())) << name;
        EXPECT_GT(b->x(), forrige) << name << " in the order of the bar";
        forrige = b->x();
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
        EXPECT_TRUE(b->autoRaise()) << name;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(hint)) << name;
        // The mouse over the button: its hint in the status bar.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), b->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(b, &enter);
        EXPECT_EQ(w.statusBar()->currentMessage(), QString::fromUtf8(hint)) << name;
    }
}

TEST_F(TfrmTilslutTest, TheStatusBarsHintIsWholeAtEveryWidthAndTheSaveButtonHasItsOwnLabel) {
    TfrmTilslut& w = Start();
    w.show();
    auto* hint = Find<QLabel>(w, "StatusBar1Panel1");
    const QString fuld = QStringLiteral("Dobbeltklik på en forbindelse for at kalde op");
    // Never shortened: the window is not made narrower than the hint needs.
    for (const int bredde : {360, 300, 260, 1000}) {
        w.resize(bredde, w.height());
        QApplication::processEvents();
        EXPECT_EQ(hint->text(), fuld) << bredde;
        EXPECT_LE(hint->fontMetrics().horizontalAdvance(fuld), hint->contentsRect().width()) << bredde;
    }

    auto* label = Find<QLabel>(w, "lblGem");
    auto* gem = Find<QPushButton>(w, "cmdGem");
    EXPECT_EQ(label->text(), QStringLiteral("Gem adgangsoplysninger:"));
    EXPECT_EQ(label->buddy(), gem);
    EXPECT_TRUE(gem->text().isEmpty());
    EXPECT_FALSE(gem->icon().isNull());
    EXPECT_EQ(gem->toolTip(), QStringLiteral("Gem adgangsoplysninger"));
    EXPECT_LE(label->geometry().right(), gem->x()) << "side by side";
}

// Answers every message box that opens, noting where it sat.
class BoxVagt {
public:
    struct Boks {
        QString text;
        QPoint midte;
        QWidget* parent;
    };
    // Looks for an active message box every 5 ms. A modal box runs its own event loop, in which
    // this timer still fires, so the box is answered while the code that opened it waits.
    BoxVagt() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                bokse.push_back({box->text(), box->frameGeometry().center(), box->parentWidget()});
                // Comes after the noting, as the click closes the box. The last button in the
                // box's list is pressed, whatever the question.
                box->buttons().back()->click();
            }
        });
        timer_.start(5);
    }
    // Gives the first box with exactly this text, or null. The pointer goes into the vector and
    // holds only until another box is noted, since push_back may move the elements.
    const Boks* Med(const QString& text) const {
        for (const Boks& b : bokse) {
            if (b.text == text) {
                return &b;
            }
        }
        return nullptr;
    }
    std::vector<Boks> bokse;

private:
    QTimer timer_;
};

TEST_F(TfrmTilslutTest, ItsBoxesSitOverItAndTheQuestionsOfItsCreationOnTheScreen) {
    platform::QtDialogs qtDialogs;
    boxes_ = &qtDialogs;
    Entry("Alfa");
    const BoxVagt vagt;
    TfrmTilslut& w = Start();
    // Set only after Start(), so the boxes opened during it had no main window to sit over and are
    // expected in the middle of the screen, within two pixels for rounding.
    qtDialogs.SetMainWindow(km_.get());
    const QRect area = w.screen()->availableGeometry();
    ASSERT_FALSE(vagt.bokse.empty()) << "no scheme chosen for Alfa yet";
    for (const auto& b : vagt.bokse) {
        EXPECT_LE((b.midte - area.center()).manhattanLength(), 2) << b.text.toStdString();
    }

    w.show();
    QApplication::processEvents();
    // Moves the window off the middle of the screen, so that a box centred on the window cannot be
    // taken for one centred on the screen.
    w.setGeometry(area.left() + 30, area.top() + 200, std::max(360, w.minimumSizeHint().width()),
                  std::max(320, w.minimumSizeHint().height()));
    QApplication::processEvents();
    Vaelg(1);
    Item("mnuSlet")->trigger(); // the watch answers "Nej"
    const BoxVagt::Boks* slet = vagt.Med(QStringLiteral("Ønsker du at slette 'Alfa'?"));
    ASSERT_NE(slet, nullptr);
    EXPECT_EQ(slet->parent, &w);
    EXPECT_LE((slet->midte - w.frameGeometry().center()).manhattanLength(), 2);
    EXPECT_EQ(Liste()->count(), 2) << "not deleted";
}

// A data scheme on the simulated network: the strip shows the call's megabytes as the network carries
// them, and with the budget's warning and the daily allowance both passed the value labels stay in each
// other's colours (two warnings do not swap them back) until the call ends.
TEST_F(TfrmTilslutTest, ADataCallShowsItsMegabytesAndTwoWarningsKeepTheColoursSwapped) {
    Entry("Mobil", true);
    store_.WriteBool("Start", "ISDN", true);
    store_.WriteInteger("Start", "BudgetAdvarOere", 1);
    // Read in that order, the background is red 255, green 128, blue 0 and the text below red 48,
    // green 32, blue 16: two different colours, so a swap can be seen.
    store_.WriteInteger("Start", "Baggrund", 0x000080FF); // Windows order: blue, green, red
    store_.WriteInteger("Start", "Skrift", 0x00102030);
    TTakstOrdning o;
    o.Taksttype = TakstArt::Data;
    // With the time and call prices at 0, the cost comes from the megabytes alone.
    o.Takst1 = o.Takst2 = o.Opkaldstakst = "0";
    o.MBTakst = "100"; // 1 kr. a MB
    o.MBKvote = "31";  // a MB a day over a month of 31 days
    o.Maaneder = 1;
    TakstLager(store_, dialogs_)
        .GemOrdningsValg(ForbindelsesNoegle("Mobil"), OrdningsGruppe::Bruger, "Data", o);
    TfrmTilslut& w = Start();
    w.show();
    Vaelg(1);
    Poll();
    QTest::mouseClick(Find<QToolButton>(w, "btnKaldOp"), Qt::LeftButton);
    for (int i = 0; i < 10 && Status() != QStringLiteral("Tilsluttet til Mobil"); ++i) {
        Sim(1000);
    }
    ASSERT_EQ(Status(), QStringLiteral("Tilsluttet til Mobil"));
    QLabel* tid = Find<QLabel>(*km_, "lblTid");
    // Taken when connected but before the traffic passes the limits; both colour checks below
    // compare with it.
    const QColor bag = tid->palette().color(QPalette::Window);
    ASSERT_TRUE(net_->Traffic(net_->ActiveHandleOf("Mobil"), 5'000'000, 0, std::nullopt, std::nullopt) ==
                kRasOk);
    clock_.Advance(1000);
    (*koersel_)->Maaling().timOnlineTimer();
    // The 5,000,000 bytes count as 5,0 MB. At 100 øre a MB they cost 5,00 kr., and 31 less 5
    // leaves 26,0 MB of the quota. The day's share is 31 / 31 = 1 MB, so it is passed as well.
    EXPECT_EQ(Find<QLabel>(*km_, "lblData")->text(), QStringLiteral("5,0"));
    EXPECT_TRUE(Find<QLabel>(*km_, "lblData")->isVisibleTo(km_.get()));
    EXPECT_FALSE(Find<QLabel>(*km_, "lblSamletTid")->isVisibleTo(km_.get()));
    EXPECT_EQ(Find<QLabel>(*km_, "lblForbrug")->text(), QStringLiteral("5,00"));
    EXPECT_EQ(Find<QLabel>(*km_, "lblDataRest")->text(), QStringLiteral("26,0"));
    // Both the budget (1 øre) and today's share (1 MB) are passed at this tick.
    EXPECT_NE(tid->palette().color(QPalette::Window), bag) << "swapped once, not twice";
    QTest::mouseClick(Find<QToolButton>(*km_, "btnAfbryd"), Qt::LeftButton);
    EXPECT_EQ(tid->palette().color(QPalette::Window), bag) << "the strip's own colours after the call";
}

} // namespace
} // namespace km::gui
