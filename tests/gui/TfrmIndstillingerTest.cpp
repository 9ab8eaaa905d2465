/*
 * Runs the settings dialog against an in-memory settings store and fakes for the clock, network,
 * sound and dialogs, beside a real status window. A Rig builds all of it in dependency order, and
 * a test may store settings before anything reads them. VisModalt blocks until the dialog closes,
 * so each test queues its clicks on a zero timer first and checks the store, the model and the
 * status window afterwards. The tests cover saving and discarding, the choice of language, the
 * hidden pages and the late making of the controls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/Adgang.h"
#include "app/UiInvoker.h"
#include "common/Tekst.h"
#include "gui/TfrmIndstillinger.h"
#include "gui/TfrmKM.h"
#include "settings/MemoryRegistry.h"
#include "support/FakeAutostart.h"
#include "support/FakeDialupNetwork.h"
#include "support/FakePasswordHasher.h"
#include "support/Fakes.h"
#include "support/PlainDurableFiles.h"
#include "support/RecordingSound.h"
#include "support/TempDir.h"
#include "support/TestKoersel.h"

namespace km::gui {
namespace {

// Answers every request for a code with nothing, as a cancelled prompt does, so no test here can
// be held up by a second modal dialog.
class NoPrompt : public IdentificationPrompt {
public:
    std::optional<std::string> AskCode(int) override { return std::nullopt; }
};

// The members are initialised in the order they stand, and later ones take references to earlier
// ones: store needs registry and clock, progLog needs dir, files and clock. Moving a member above
// what it refers to would hand out a reference to an object not yet built. The optional and the
// pointers are filled in the constructor's body, after the stored settings are in place.
struct Rig {
    test::TempDir dir;
    MemoryRegistry registry;
    test::FakeClock clock;
    SettingsStore store{registry, clock};
    StartDefaults defaults{StartContext{dir.path.string() + "/", dir.path.string() + "/", 1024, 200}};
    ProgramValues values;
    test::FakeDialupNetwork network;
    DirectUiInvoker ui;
    test::RecordingDialogs dialogs;
    test::RecordingShell shell;
    test::FakeAutostart autostart;
    test::PlainDurableFiles files;
    TProgLog progLog{dir.File("kmss"), files, clock};
    test::FakePasswordHasher hasher;
    test::RecordingSound sound;
    NoPrompt prompt;
    std::optional<test::TestKoersel> koersel;
    std::unique_ptr<TfrmKM> frmKM;
    std::unique_ptr<TfrmIndstillinger> frm;
    Abonnement indstillinger;
    std::unique_ptr<Adgang> adgang;

    // foer: settings stored before the dialog is made.
    explicit Rig(const std::function<void(SettingsStore&)>& foer = {}) {
        // An empty std::function throws when called, hence the test. It must run before the lines
        // below, since the run and both windows are made from the same store and are to find these
        // values there.
        if (foer) {
            foer(store);
        }
        koersel.emplace(values, store, defaults, network, ui, dialogs, clock, files);
        frmKM = std::make_unique<TfrmKM>(
            StatusWindowContext{**koersel, values, store, defaults, network, dialogs, shell, clock, "", {}});
        frm = std::make_unique<TfrmIndstillinger>(store, files, defaults, dialogs, autostart, progLog, hasher,
                                                  sound, frmKM.get());
        indstillinger = (*koersel)->TilknytIndstillinger(frm->Model());
        frm->Model().Opret(clock.Now());
        adgang = std::make_unique<Adgang>(store, frm->Model().Brugere(), values, hasher, prompt, dialogs);
        frm->SaetAdgang(adgang.get());
    }
    ~Rig() {
        // The dialog was given a plain pointer to the status window, so it goes first. Both
        // windows go here, ahead of the members they hold references to.
        frm.reset();
        frmKM.reset();
    }
    // Gives null when no child has that name and type, which is also the answer before the dialog
    // has made its controls.
    template <class T> T* Find(const char* name) { return frm->findChild<T*>(QString::fromLatin1(name)); }
    // False means either that the tab is hidden or that no tab has this title, so a misspelt title
    // looks like a hidden page.
    bool TabVist(const char* titel) {
        auto* tabs = Find<QTabWidget>("pageControl");
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == QString::fromUtf8(titel)) {
                return tabs->isTabVisible(i);
            }
        }
        return false;
    }
};

TEST(TfrmIndstillinger, ASettingChangedInTheDialogIsStoredAndApplied) {
    Rig r;
    ASSERT_FALSE(r.frmKM->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Starts as true so that the check after the dialog fails if the queued lambda never got as
    // far as setting it.
    bool brugereVist = true;
    QTimer::singleShot(0, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), r.frm.get());
        brugereVist = r.TabVist("Brugere") || r.TabVist("Log");
        r.Find<QCheckBox>("chkTopvindue")->click();
        r.Find<QSpinBox>("updRoeretLoeftes")->stepUp();
        QTest::mouseClick(r.Find<QPushButton>("cmdOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(r.frm->VisModalt(IndstilAabner::Indstillinger));
    EXPECT_FALSE(brugereVist);
    EXPECT_TRUE(r.store.ReadBool("Start", "Topvindue", false));
    // One step up from the default of 12 seconds gives 13. The status window's timer counts in
    // milliseconds, so the same value must show up there as 13000, without a restart.
    EXPECT_EQ(r.store.ReadInteger("Start", "RoeretLoeftes", 0), 13);
    EXPECT_TRUE(r.frmKM->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(r.frmKM->timRoeretLoeftes()->interval(), 13000);
    EXPECT_TRUE(r.autostart.aktiv);

    // Esc discards an edit: nothing stored, the box shows the stored value again.
    QTimer::singleShot(0, [&] {
        r.Find<QCheckBox>("chkTitel")->click();
        QTest::keyClick(r.frm.get(), Qt::Key_Escape);
    });
    // VisModalt returns true here too although the edit was discarded, so its result does not tell
    // whether anything was saved. Opened for the users this time, the dialog shows the tab that
    // was hidden above.
    ASSERT_TRUE(r.frm->VisModalt(IndstilAabner::Brugere));
    EXPECT_TRUE(r.TabVist("Brugere"));
    EXPECT_FALSE(r.store.ReadBool("Start", "Titel", false));
    EXPECT_FALSE(r.Find<QCheckBox>("chkTitel")->isChecked());
}

// The language is chosen for the next start: the stored choice is shown, the new one stored, the run's
// language left as it is.
TEST(TfrmIndstillinger, TheLanguageChosenIsStoredForTheNextStart) {
    // The stored number picks the radio button: 2 is English, 1 Danish and 0 the system's
    // language, as the checks below show for each. Starting from 2 makes sure that the button
    // shown comes from the store.
    Rig r([](SettingsStore& s) { s.WriteInteger("Start", "Sprog", 2); });
    bool vistEngelsk = false;
    QTimer::singleShot(0, [&] {
        vistEngelsk = r.Find<QRadioButton>("optSprogEngelsk")->isChecked() &&
                      !r.Find<QRadioButton>("optSprogSystem")->isChecked();
        r.Find<QRadioButton>("optSprogDansk")->click();
        QTest::mouseClick(r.Find<QPushButton>("cmdOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(r.frm->VisModalt(IndstilAabner::Indstillinger));
    EXPECT_TRUE(vistEngelsk);
    // The fallback of -1 matches none of the choices, so a value that was never written cannot
    // pass for a stored one.
    EXPECT_EQ(r.store.ReadInteger("Start", "Sprog", -1), 1);
    EXPECT_EQ(ValgtSprog(), Sprog::Dansk);

    QTimer::singleShot(0, [&] {
        r.Find<QRadioButton>("optSprogSystem")->click();
        QTest::mouseClick(r.Find<QPushButton>("cmdOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(r.frm->VisModalt(IndstilAabner::Indstillinger));
    EXPECT_EQ(r.store.ReadInteger("Start", "Sprog", -1), 0);
}

// Opened through "&Indstillinger...", no key walks into the hidden pages (disabled with their tabs, their
// controls take no key either).
TEST(TfrmIndstillinger, NoKeyReachesAHiddenPage) {
    Rig r;
    r.frm->LavKontroller();
    std::vector<QString> besoegt;
    QTimer::singleShot(0, [&] {
        auto* tabs = r.Find<QTabWidget>("pageControl");
        r.frm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(r.frm.get()));
        const auto noter = [&] { besoegt.push_back(tabs->tabText(tabs->currentIndex())); };
        // Each row is a widget and a key that moves between tabs, three forwards and three
        // backwards. The tab widget and its tab bar handle different keys, so each key is sent to
        // the one that takes it.
        const struct {
            QWidget* an;
            Qt::Key tast;
            Qt::KeyboardModifiers med;
        } taster[] = {
            {tabs, Qt::Key_Tab, Qt::ControlModifier},    {tabs, Qt::Key_PageDown, Qt::ControlModifier},
            {tabs->tabBar(), Qt::Key_Right, {}},         {tabs, Qt::Key_Backtab, Qt::ControlModifier},
            {tabs, Qt::Key_PageUp, Qt::ControlModifier}, {tabs->tabBar(), Qt::Key_Left, {}},
        };
        for (const auto& t : taster) {
            // Twice the number of tabs, hidden ones included, is enough to pass every page and go
            // round past the end. The page is noted after each press, so a hidden page visited on
            // the way is caught too.
            for (int i = 0; i < 2 * tabs->count(); ++i) {
                QTest::keyClick(t.an, t.tast, t.med);
                noter();
            }
        }
        QTest::keyClick(r.frm.get(), Qt::Key_End, Qt::ControlModifier);
        noter();
        QTest::keyClick(tabs->tabBar(), Qt::Key_End);
        noter();
        for (const char* navn : {"cmdNyBruger", "cmdVisAlle"}) {
            EXPECT_FALSE(r.Find<QPushButton>(navn)->isEnabled()) << navn;
        }
        QTest::keyClick(r.frm.get(), Qt::Key_Escape);
    });
    ASSERT_TRUE(r.frm->VisModalt(IndstilAabner::Indstillinger));
    ASSERT_FALSE(besoegt.empty());
    std::set<std::string> sider;
    for (const QString& side : besoegt) {
        sider.insert(side.toStdString());
    }
    // The set drops order and repeats. Equality therefore demands two things: each of these five
    // pages was reached, and no other was.
    EXPECT_EQ(sider, (std::set<std::string>{"Generelt", "Vis", "Lyd", "Sikkerhedskopiering", "Budget"}));
}

TEST(TfrmIndstillinger, ItsControlsAreMadeLateAndShowWhatTheModelRenderedBefore) {
    Rig r([](SettingsStore& store) {
        // Every value differs from what an untouched dialog would show, such as 20 against the
        // default 12 seconds, so a control left at its default is noticed.
        store.WriteInteger("Start", "RoeretLoeftes", 20);
        store.WriteInteger("Start", "Titel", 1);
        store.WriteInteger("Start", "Sikkerhed", static_cast<int>(Sikkerhed::Aldrig));
        store.WriteDate("Start", "StartDato", EncodeDate(2026, 3, 1));
    });
    EXPECT_EQ(r.Find<QCheckBox>("chkTitel"), nullptr); // the model is loaded, the controls wait
    r.frm->Model().ProgLogVisVedStart();               // the run log listed at start, as the check does
    r.frm->LavKontroller();
    EXPECT_EQ(r.Find<QTreeWidget>("lwProgLog")->topLevelItemCount(), 1); // this run's record
    EXPECT_TRUE(r.Find<QCheckBox>("chkTitel")->isChecked());
    EXPECT_EQ(r.Find<QSpinBox>("updRoeretLoeftes")->value(), 20);
    EXPECT_TRUE(r.Find<QRadioButton>("optAldrig")->isChecked());
    EXPECT_FALSE(r.Find<QCheckBox>("chkIDAfslut")->isEnabled()); // no identification, nothing to time
    EXPECT_EQ(r.Find<QDateEdit>("dtpStartDato")->date(), QDate(2026, 3, 1));
    // Nothing the controls signalled while they were made reached the model.
    EXPECT_EQ(r.frm->Model().Tal("RoeretLoeftes"), 20);
    EXPECT_EQ(r.frm->Model().Tal("Sikkerhed"), static_cast<int>(Sikkerhed::Aldrig));
}

} // namespace
} // namespace km::gui
