/*
 * Drives the tariff wizard and the price comparison with simulated keys and clicks, then checks
 * the widgets, the settings store and the running measurement. One fixture builds the windows on a
 * simulated network, a memory registry and recording fakes. Opening a window blocks the test until
 * it closes, so the steps are queued on a zero timer first and run inside the window's own event
 * loop. Those steps must also close the window, and a flag set near their end proves that they
 * ran.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "TestConfig.h"
#include "app/UiInvoker.h"
#include "app/VinduesGeometri.h"
#include "gui/Dialogenheder.h"
#include "gui/MaalerKobling.h"
#include "gui/TakstVinduer.h"
#include "gui/TfrmKM.h"
#include "gui/TfrmOversigt.h"
#include "gui/TfrmPrissammenligning.h"
#include "gui/TfrmTakstWizard.h"
#include "gui/TfrmTilslut.h"
#include "platform/sim/SimModemNetwork.h"
#include "settings/MemoryRegistry.h"
#include "support/FakeSecretStore.h"
#include "support/Fakes.h"
#include "support/PlainDurableFiles.h"
#include "support/TempDir.h"
#include "support/TestKoersel.h"
#include "tariffs/Takstfil.h"

namespace km::gui {
namespace {

using platform::sim::SimEntry;
using platform::sim::SimModemNetwork;

// The status window, the connections window with one entry "Net" and the tariff windows, on the standard
// schemes file of the build tree.
class TakstVinduerTest : public ::testing::Test {
protected:
    // Builds from the bottom up, as each object takes references to earlier ones: defaults and
    // network, then the run, the status window, the connections window and last the tariff
    // windows.
    TakstVinduerTest() {
        StartContext c;
        c.programmappe = std::string(KALDOMETER_DATA_DIR) + "/";
        c.datamappe = dir_.path.string() + "/";
        defaults_ = std::make_unique<StartDefaults>(c);
        net_ =
            std::make_unique<SimModemNetwork>(dir_.path.string() + "/net/", [] { return 1'700'000'000'000; });
        net_->DeleteEntry(SimModemNetwork::kDemoEntry);
        SimEntry e;
        e.name = "Net";
        e.number = "12345678";
        // EXPECT is used here because a fatal assertion returns from its function, which a
        // constructor does not allow. A failure is recorded and the set-up goes on.
        EXPECT_EQ(net_->AddEntry(e, ""), kRasOk);
        values_.TakstFil = c.programmappe + "takster.km2";
        EXPECT_TRUE(ImporterTakstfil(store_, values_.TakstFil, true).ok);
        // Created only now, after the schemes path is set in values_ and the schemes are imported
        // into store_.
        koersel_.emplace(values_, store_, *defaults_, *net_, ui_, dialogs_, clock_, files_);
        // The first star opens the optional, the second is TestKoersel's own operator.
        km_ = std::make_unique<TfrmKM>(StatusWindowContext{**koersel_, values_, store_, *defaults_, *net_,
                                                           dialogs_, shell_, clock_, dir_.File("status.txt"),
                                                           ""});
        tilslut_ = std::make_unique<TfrmTilslut>(TilslutVindueKontekst{**koersel_, *km_, values_, store_,
                                                                       *defaults_, dialogs_, shell_, clock_,
                                                                       *net_, files_, secrets_});
        tilslut_->LavKontroller(); // as the first show makes them
        vinduer_ = std::make_unique<TakstVinduer>(store_, files_, dialogs_, clock_, values_, **koersel_, *km_,
                                                  *tilslut_, dir_.File("bruger/takster.km2"));
    }
    // Each object goes before the ones it was built from. The store, network, defaults and fakes
    // are plain members and outlive all four.
    ~TakstVinduerTest() override {
        vinduer_.reset();
        tilslut_.reset();
        km_.reset();
        koersel_.reset();
    }
    // A missing child is reported by name but null is still returned, since a fatal assertion
    // cannot be used in a function that returns a value.
    template <class T> T* Find(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // The window is shown first so that the list is laid out and the item has a real rectangle to
    // click. The assertion leaves only this helper; the calling test carries on after a failure.
    void VaelgNet() {
        QListWidget* lw = Find<QListWidget>(*tilslut_, "lwForbindelser");
        tilslut_->show();
        QTest::mouseClick(lw->viewport(), Qt::LeftButton, {}, lw->visualItemRect(lw->item(1)).center());
        ASSERT_EQ(lw->currentRow(), 1);
    }
    // The menu is never opened, so its aboutToShow signal is sent by hand. Whatever is connected
    // to it has then run before the caller reads the action's enabled state.
    QAction* Menupunkt(const char* menu, const char* name) {
        emit Find<QMenu>(*tilslut_, menu)->aboutToShow();
        return Find<QAction>(*tilslut_, name);
    }

    test::TempDir dir_;
    MemoryRegistry registry_;
    test::FakeClock clock_{EncodeDateTime(2027, 1, 6, 12, 0, 0)};
    // Takes registry_ and clock_, which must stay declared above it because members are
    // initialised in the order of declaration.
    SettingsStore store_{registry_, clock_};
    std::unique_ptr<StartDefaults> defaults_;
    ProgramValues values_;
    std::unique_ptr<SimModemNetwork> net_;
    DirectUiInvoker ui_;
    test::RecordingDialogs dialogs_;
    test::RecordingShell shell_;
    test::PlainDurableFiles files_;
    test::FakeSecretStore secrets_;
    // Optional so that it can be built in the constructor body, once its arguments are ready.
    std::optional<test::TestKoersel> koersel_;
    std::unique_ptr<TfrmKM> km_;
    std::unique_ptr<TfrmTilslut> tilslut_;
    std::unique_ptr<TakstVinduer> vinduer_;
};

TEST_F(TakstVinduerTest, EnterGoesFromPageToPageAndFinishesNeverReloadingTheSchemes) {
    VaelgNet();
    TfrmTakstWizard& w = vinduer_->Wizard();
    bool udfoert = false;
    QTimer::singleShot(0, &w, [&] {
        auto* sider = Find<QStackedWidget>(w, "sider");
        // Looks up the focus anew at each call, because it moves with the page. With no focus
        // widget the key goes to the window itself.
        const auto fokus = [&w] { return w.focusWidget() != nullptr ? w.focusWidget() : &w; };
        // With the focus on this button the first Return would press it instead of going on to the
        // next page.
        EXPECT_NE(fokus()->objectName(), QStringLiteral("cmdIndlaes"));
        for (const char* side : {"panPriser", "panVilkaar", "panProgrammer"}) {
            QTest::keyClick(fokus(), Qt::Key_Return);
            if (sider->currentWidget()->objectName() != QString::fromLatin1(side)) {
                ADD_FAILURE() << "Enter did not go on to " << side;
                // The window has to be closed before giving up, or VisModalt would never return
                // and the test would hang.
                w.reject();
                return;
            }
            EXPECT_TRUE(sider->currentWidget()->isAncestorOf(fokus())) << "the focus moves onto " << side;
        }
        // Set before the last key, so it says only that all three page changes worked; finishing
        // is checked separately by the window's visibility.
        udfoert = true;
        QTest::keyClick(fokus(), Qt::Key_Return); // "Udfør"
        if (w.isVisible()) {
            ADD_FAILURE() << "Enter on the last page did not finish";
            w.reject();
        }
    });
    w.VisModalt();
    EXPECT_TRUE(udfoert);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs_.shown.empty()) << "no question to overwrite the schemes";
}

TEST_F(TakstVinduerTest, TheWizardIsWalkedFromTheConnectionsWindowAndFinished) {
    VaelgNet();
    QAction* takst = Menupunkt("mnuForbindelse", "mnuTakst");
    ASSERT_TRUE(takst->isEnabled());
    TfrmTakstWizard& w = vinduer_->Wizard();
    bool gennemgaaet = false;
    QTimer::singleShot(0, &w, [&] {
        // 521 x 398 in the units of the window's font; wider only where a text needs it.
        const Dialogenheder du(w);
        EXPECT_GE(w.width(), du.X(521));
        // Allows up to a quarter more than the nominal width: if du.X(521) gave 800, widths from
        // 800 to 1000 would pass. The height has no such slack.
        EXPECT_LE(w.width(), du.X(521) * 5 / 4);
        EXPECT_EQ(w.height(), du.Y(398));
        EXPECT_EQ(w.windowTitle(),
                  QStringLiteral("Takst og programmer for Net - Opkaldsordning: TeleDanmark"));
        auto* sider = Find<QStackedWidget>(w, "sider");
        EXPECT_EQ(sider->currentWidget()->objectName(), QStringLiteral("panOrdning"));
        EXPECT_FALSE(Find<QPushButton>(w, "cmdTilbage")->isEnabled());

        // The user kind "Taksttype III".
        QComboBox* bruger = Find<QComboBox>(w, "cmbBruger");
        bruger->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand.
        emit bruger->activated(2);
        EXPECT_TRUE(Find<QRadioButton>(w, "optBruger")->isChecked());
        EXPECT_EQ(w.windowTitle(),
                  QStringLiteral("Takst og programmer for Net - Opkaldsordning: Taksttype III"));
        QTest::mouseClick(Find<QPushButton>(w, "cmdNaeste"), Qt::LeftButton);
        EXPECT_EQ(sider->currentWidget()->objectName(), QStringLiteral("panPriser"));

        // The key filter drops the letter; the grid follows the rate texts.
        QLineEdit* takst3 = Find<QLineEdit>(w, "txtTakst3");
        EXPECT_TRUE(takst3->isVisibleTo(&w));
        takst3->setFocus();
        // Selecting the old rate makes the first key replace it; otherwise the typed characters
        // would be added to it.
        takst3->selectAll();
        QTest::keyClicks(takst3, "4a,5");
        EXPECT_EQ(takst3->text(), QStringLiteral("4,5"));
        QTableWidget* grid = Find<QTableWidget>(w, "grdTakster");
        EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("4,5")); // Saturday, period 2: rate 3
        // The item also carries the rate's number, which ties the cell to rate 3 even if another
        // rate had the same text.
        EXPECT_EQ(grid->item(1, 1)->data(Qt::UserRole).toInt(), 3);
        EXPECT_TRUE(grid->isRowHidden(3));

        QTest::mouseClick(Find<QPushButton>(w, "cmdNaeste"), Qt::LeftButton);
        EXPECT_EQ(sider->currentWidget()->objectName(), QStringLiteral("panVilkaar"));
        QTest::mouseClick(Find<QPushButton>(w, "cmdNaeste"), Qt::LeftButton);
        EXPECT_EQ(sider->currentWidget()->objectName(), QStringLiteral("panProgrammer"));
        EXPECT_EQ(Find<QPushButton>(w, "cmdNaeste")->text(), QStringLiteral("&Udfør"));

        QTabBar* faner = Find<QTabBar>(w, "tabProgrammer");
        QLineEdit* beskriv = Find<QLineEdit>(w, "txtBeskriv");
        beskriv->setFocus();
        QTest::keyClicks(beskriv, "Post");
        EXPECT_EQ(faner->tabText(0), QStringLiteral("Post"));
        // The focus stays in the text field throughout, so the tab change has to work from there.
        QTest::keyClick(beskriv, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(faner->currentIndex(), 1);
        // Qt reports Tab with Shift as Key_Backtab. From tab 1 the first press goes to 0 and the
        // second wraps round to 5, the last of six.
        QTest::keyClick(beskriv, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(beskriv, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(faner->currentIndex(), 5);
        // A program without a description shows its number counted from one, so index 5 reads
        // Program 6.
        EXPECT_EQ(faner->tabText(5), QStringLiteral("Program 6"));
        gennemgaaet = true;
        QTest::mouseClick(Find<QPushButton>(w, "cmdNaeste"), Qt::LeftButton);
    });
    // Returns only after the queued steps have closed the wizard, so everything below sees the
    // finished state.
    takst->trigger();
    EXPECT_TRUE(gennemgaaet);
    EXPECT_FALSE(w.isVisible());
    const std::string km = values_.Forbindelsesnoegle;
    // Gruppe is 2, the index picked in the combo box, while Taksttype below is 3, for Taksttype
    // III.
    EXPECT_EQ(store_.ReadString(km, "Gruppe", ""), "2");
    EXPECT_EQ(store_.ReadString(km, "OrdningNavn", ""), "Taksttype III");
    EXPECT_EQ(store_.ReadString(km, "Taksttype", ""), "3");
    EXPECT_EQ(store_.ReadString(km, "Takst3", ""), "4,5");
    EXPECT_EQ(store_.ReadString(km, "Beskriv1", ""), "Post");
    // The live scheme is the one stored, and the connections window's programs follow.
    EXPECT_EQ((*koersel_)->Maaling().Ordning().Taksttype, TakstArt::III);
    EXPECT_EQ((*koersel_)->Maaling().Ordning().Takst3, "4,5");
    // The model counts programs from 0 and the stored names from 1, so this entry is the one saved
    // as Beskriv1.
    EXPECT_EQ(tilslut_->Model().Programmer()[0].Beskriv, "Post");
}

TEST_F(TakstVinduerTest, TheComparisonOpensFromBothWindowsWithOverviewModeDisabledUntilThereIsAnOverview) {
    VaelgNet();
    QAction* punkt = Menupunkt("mnuFunktioner", "mnuPrissammenligning");
    ASSERT_TRUE(punkt->isEnabled());
    bool set = false;
    // The timer hangs on the connections window because the comparison window is fetched only
    // inside the steps, once the menu item has opened it.
    QTimer::singleShot(0, tilslut_.get(), [&] {
        TfrmPrissammenligning& p = vinduer_->Prissammenligning();
        EXPECT_TRUE(p.isVisible());
        // No call overview has been handed to vinduer_ in this test, so there is nothing for this
        // mode to price.
        EXPECT_FALSE(Find<QRadioButton>(p, "optOversigt")->isEnabled());
        QTreeWidget* lw = Find<QTreeWidget>(p, "lwTakster");
        EXPECT_EQ(lw->topLevelItemCount(), 9);
        QTest::mouseClick(Find<QPushButton>(p, "cmdMarkerAlle"), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>(p, "cmdBeregn"), Qt::LeftButton);
        for (int i = 0; i < lw->topLevelItemCount(); ++i) {
            // A plan of data alone costs nothing for a call that is only its time.
            if (lw->topLevelItem(i)->text(0) != QStringLiteral("Mobildata 10 GB")) {
                EXPECT_NE(lw->topLevelItem(i)->text(1), QStringLiteral("0,00")) << i;
            }
        }
        // The single call's data field reaches the model.
        Find<QSpinBox>(p, "spnMegabyte")->setValue(1500);
        EXPECT_EQ(p.Model().Megabytes(), 1500u);
        lw->header()->sectionClicked(1);
        // Dropping the comma turns 12,50 into 1250 and 3,75 into 375, so prices compare as whole
        // numbers; as text, 3,75 would rank above 12,50. The click must leave the dearest of the
        // nine plans first.
        EXPECT_GE(lw->topLevelItem(0)->text(1).remove(',').toInt(),
                  lw->topLevelItem(8)->text(1).remove(',').toInt());
        set = true;
        QTest::mouseClick(Find<QPushButton>(p, "cmdLuk"), Qt::LeftButton);
    });
    punkt->trigger();
    EXPECT_TRUE(set);
    EXPECT_TRUE(dialogs_.shown.empty());
    // The default is the opposite of the expected value, so only a stored setting can pass. The
    // overview test does the same with true.
    EXPECT_TRUE(store_.ReadBool("Start", "Enkeltopkald", false));
}

} // namespace
} // namespace km::gui

namespace km::gui {
namespace {

TEST_F(TakstVinduerTest, WithTheCallOverviewItsSelectionIsWhatOverviewModePrices) {
    TfrmOversigt oversigt(OversigtVindueKontekst{store_, *defaults_, dialogs_, shell_, clock_, files_, {}});
    // Must come before the enabled check below, as the overview is what makes the mode available.
    vinduer_->SaetOpkaldsUdvalg(&oversigt);
    TfrmPrissammenligning& p = vinduer_->Prissammenligning();
    QRadioButton* opt = Find<QRadioButton>(p, "optOversigt");
    ASSERT_TRUE(opt->isEnabled());
    bool set = false;
    QTimer::singleShot(0, &p, [&] {
        QTest::mouseClick(opt, Qt::LeftButton);
        EXPECT_TRUE(opt->isChecked());
        EXPECT_EQ(Find<QLabel>(p, "lblAntal")->text(), QStringLiteral("0"));
        // With no calls selected, calculating gives a message instead of prices. The fake dialogs
        // record it, so the steps go on to the close button.
        QTest::mouseClick(Find<QPushButton>(p, "cmdBeregn"), Qt::LeftButton);
        set = true;
        QTest::mouseClick(Find<QPushButton>(p, "cmdLuk"), Qt::LeftButton);
    });
    vinduer_->VisPrissammenligning();
    EXPECT_TRUE(set);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, "Der er ikke valgt nogen opkald.");
    EXPECT_FALSE(store_.ReadBool("Start", "Enkeltopkald", true));
    // The overview is a local and dies at the end of this test, before the fixture destroys
    // vinduer_, so the pointer is taken back first.
    vinduer_->SaetOpkaldsUdvalg(nullptr);
}

} // namespace
} // namespace km::gui
