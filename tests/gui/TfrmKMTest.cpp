/*
 * Tests the status window, a narrow strip with the call's time and amount, its popup menu and its
 * call buttons, on an in-memory store and a fake dial-up network. The fixture makes the window on
 * the first call of Frm(), so settings that are read while it is built must be stored before that.
 * Network events reach the window when a test changes the fake network and then polls the tracer;
 * menus are driven by emitting the signal they send as they open. A second fixture restarts the
 * window on one cache file to test how fitted label fonts are remembered. Widgets are found by
 * object name, and expected positions are 96 ppi pixels scaled by S().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/StatusEvent.h"
#include "app/UiInvoker.h"
#include "gui/KmBilleder.h"
#include "gui/MaalerKobling.h"
#include "gui/SkriftCache.h"
#include "gui/TfrmKM.h"
#include "settings/MemoryRegistry.h"
#include "support/FakeDialupNetwork.h"
#include "support/FakeTilslut.h"
#include "support/Fakes.h"
#include "support/PlainDurableFiles.h"
#include "support/TestKoersel.h"

namespace km::gui {
namespace {

namespace fs = std::filesystem;

// Holds everything the window refers to. The window and the run come last among the members, so
// they are destroyed before the store, the network and the fakes they were given.
class TfrmKMTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test programs that run at the same time out of each
    // other's files.
    TfrmKMTest() : folder_(fs::temp_directory_path() / ("km-frm-" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
        StartContext c;
        c.programmappe = folder_.string() + "/program/";
        c.datamappe = folder_.string() + "/";
        defaults_ = std::make_unique<StartDefaults>(c);
        dump_ = (folder_ / "status.txt").string();
        // An id can come round again, so a dump left by an earlier process that did not clean up
        // would otherwise mix its lines with this test's.
        fs::remove(dump_);
    }
    ~TfrmKMTest() override {
        // The window was given paths inside the folder, so it must be gone before the folder is
        // removed.
        frm_.reset();
        fs::remove_all(folder_);
    }

    // After frm_.reset() the next call builds a new run and a new window on the same store, which
    // is how a test plays a second start. The reference from an earlier call is dead by then.
    // koersel_ is empty until the first call, so a test that uses it directly calls Frm() first.
    TfrmKM& Frm() {
        if (!frm_) {
            koersel_.emplace(values_, store_, *defaults_, network_, ui_, dialogs_, clock_, files_);
            frm_ = std::make_unique<TfrmKM>(StatusWindowContext{**koersel_, values_, store_, *defaults_,
                                                                network_, dialogs_, shell_, clock_, dump_,
                                                                skriftCache_});
        }
        return *frm_;
    }
    // Makes the window if there is none yet. A missing widget is reported by name but still
    // returned as null, since EXPECT does not stop the test.
    template <class T> T* Find(const char* name) {
        T* w = Frm().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QAction* Item(const char* name) { return Find<QAction>(name); }
    // Scales a design pixel to the window's resolution and rounds down: at 120 ppi, 21 becomes 21
    // * 120 / 96 = 26. Multiplying first matters, because 120 / 96 alone would be cut to 1.
    int S(int px) { return px * Frm().Ppi() / 96; }
    // Writes to the store and nothing more; a window already made is not told. Settings such as
    // Opkaldsstatus and Opkaldsmappe are looked up when they are used, so those can be changed
    // later in a test.
    void Start(const char* name, const std::string& value) { store_.WriteString("Start", name, value); }
    // What the popup menu does as it opens.
    void OpenMenu() { emit Frm().popFunktioner()->aboutToShow(); }
    void OpenKaldOp() { emit Item("Forbindelse1")->menu()->aboutToShow(); }

    fs::path folder_;
    MemoryRegistry registry_;
    test::FakeClock clock_;
    test::PlainDurableFiles files_;
    SettingsStore store_{registry_, clock_};
    std::unique_ptr<StartDefaults> defaults_;
    ProgramValues values_;
    test::FakeDialupNetwork network_;
    DirectUiInvoker ui_;
    test::RecordingDialogs dialogs_;
    test::RecordingShell shell_;
    std::string dump_;
    std::string skriftCache_; // none unless a test sets it
    std::optional<test::TestKoersel> koersel_;
    std::unique_ptr<TfrmKM> frm_;
};

// The lines that draw the strip's own frame. They are shown without a title bar and hidden with
// one, so the two layout tests go through the same list.
const char* const kRamme[] = {"shpTopInderst",    "shpVenstreInderst", "shpBundInderst",
                              "shpHoejreInderst", "shpHoejre",         "shpBund"};

TEST_F(TfrmKMTest, BorderlessStripWithoutTotalsEndsLeftOfSamletTid) {
    Start("Titel", "0");
    Start("VisSamletData", "0");
    TfrmKM& f = Frm();
    // The scaled check below would also pass if S() and the window went wrong in the same way, so
    // at 96 ppi the plain number is checked as well.
    if (f.Ppi() == 96) {
        EXPECT_EQ(f.height(), 21);
    }
    EXPECT_EQ(f.height(), S(21));
    QLabel* lbl3 = Find<QLabel>("lbl3");
    // The strip is cut one pixel into lbl3, so the window's last column is the label's first. In
    // the borderless strip the frame is drawn there.
    EXPECT_EQ(f.width(), lbl3->x() + 1);
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f.cursor().shape(), Qt::PointingHandCursor);
    for (const char* name : kRamme) {
        EXPECT_TRUE(Find<QWidget>(name)->isVisibleTo(&f)) << name;
    }
    EXPECT_EQ(Find<QWidget>("shpHoejreInderst")->x(), f.width() - 2);
    // Time, amount and the button panel lie inside; the totals beyond the right edge.
    for (const char* name : {"lblTid", "lblForbrug", "panKnapper"}) {
        // QRect::right() is the last column inside, x + width - 1, so the limit is the width less
        // one.
        EXPECT_LE(Find<QWidget>(name)->geometry().right(), f.width() - 1) << name;
    }
    EXPECT_GE(lbl3->x(), f.width() - 1);
    EXPECT_GE(Find<QWidget>("lblSamletTid")->x(), f.width());
}

TEST_F(TfrmKMTest, CaptionModeDropsTheFrameAndShowsStatusInTheTitle) {
    Start("Titel", "1");
    Start("VisSamletData", "1");
    TfrmKM& f = Frm();
    EXPECT_FALSE(f.windowFlags() & Qt::FramelessWindowHint);
    for (const char* name : kRamme) {
        EXPECT_FALSE(Find<QWidget>(name)->isVisibleTo(&f)) << name;
    }
    EXPECT_EQ(f.width(), f.GemtBredde()); // the desktop adds its border around the client area
    EXPECT_EQ(f.height(), S(21));
    EXPECT_GE(f.width(), Find<QWidget>("lblSamForbrug")->geometry().right());

    f.VisStatus("Tilsluttet");
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tarnvig's Kaldometer - Tilsluttet"));
    // With a title bar the status has its place in the title, and the row must stay empty or the
    // text would be held twice.
    EXPECT_TRUE(Find<QLabel>("lblStatus")->text().isEmpty());

    // Back to borderless: the text goes into the status row, the caption stays as it was.
    Start("Titel", "0");
    // The mode is changed on a window that already exists, so both width and height must come out
    // as if it had been built borderless.
    f.SaetTitellinje(false, true);
    f.VisStatus("Afbrudt");
    EXPECT_EQ(Find<QLabel>("lblStatus")->text(), QStringLiteral("Afbrudt"));
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f.width(), f.GemtBredde());
    EXPECT_EQ(f.height(), S(21));
}

TEST_F(TfrmKMTest, CaptionModeWithoutTotalsShowsNothingOfSamletTid) {
    Start("Titel", "1");
    Start("VisSamletData", "0");
    TfrmKM& f = Frm();
    ASSERT_EQ(f.width(), Find<QLabel>("lbl3")->x() + 1);
    // Without the drawn frame the last column is the label's first: it must hold no trace of its text.
    const QImage image = f.grab().toImage();
    const QColor bg = f.palette().color(QPalette::Window);
    for (int y = 0; y < image.height(); ++y) {
        EXPECT_EQ(image.pixelColor(image.width() - 1, y), bg) << "row " << y;
    }
}

TEST_F(TfrmKMTest, ControlsCarryTheirNamesPlacesAndTags) {
    struct Case {
        const char* name;
        int left, top, width, height, tag;
    };
    // Places and sizes are design pixels at 96 ppi. A width of -1 means that the width is not
    // checked. The tag tells which row a label belongs to: 1 for the call's row, 2 for the quota
    // row and 0 for the status row, which belongs to neither.
    const Case cases[] = {
        {"lblTid", 24, 4, 46, 13, 1},        {"lblForbrug", 106, 4, 37, 13, 1},
        {"lblSamletTid", 240, 4, 46, 13, 1}, {"lblSamForbrug", 355, 4, 43, 13, 1},
        {"lblITid", 25, 4, 44, 13, 2}, // the quota row moved up
        {"lblIRTidNT", 353, 4, 45, 13, 2},   {"lblStatus", 8, 20, -1, 13, 0},
    };
    for (const Case& c : cases) {
        QLabel* l = Find<QLabel>(c.name);
        // Find has already reported a missing label, but the test would go on and read through the
        // null pointer without this.
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->x(), S(c.left)) << c.name;
        EXPECT_EQ(l->y(), S(c.top)) << c.name;
        if (c.width >= 0) {
            EXPECT_EQ(l->width(), S(c.width)) << c.name;
        }
        EXPECT_EQ(l->height(), S(c.height)) << c.name;
        EXPECT_EQ(l->property("tag").toInt(), c.tag) << c.name;
    }
    EXPECT_EQ(Find<QWidget>("panKnapper")->geometry(), QRect(S(146), S(2), S(42), S(17)));
    EXPECT_EQ(Find<QToolButton>("btnTilForm")->toolTip(), QStringLiteral("Menu"));
    EXPECT_EQ(Find<QToolButton>("btnAfbryd")->toolTip(), QStringLiteral("Læg på"));
    EXPECT_FALSE(Find<QToolButton>("btnTilslut")->isEnabled()); // until a connections window is set
    EXPECT_EQ(Find<QTimer>("timForbundet")->interval(), 2000);
    EXPECT_EQ(Find<QTimer>("timRoeretLoeftes")->interval(), 12000);
    // It starts charged time: as exact as the metering tick.
    EXPECT_EQ(Find<QTimer>("timRoeretLoeftes")->timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(Find<QTimer>("timForbundet")->isActive());
    EXPECT_EQ(Frm().windowTitle(), QStringLiteral("Tarnvig's Kaldometer"));
}

TEST_F(TfrmKMTest, ReceiverDelayAndColoursComeFromTheSettings) {
    Start("RoeretLoeftes", "20");
    Start("Baggrund", std::to_string(0x000080FF)); // Windows order: blue, green, red
    Start("Skrift", std::to_string(0x00102030));
    TfrmKM& f = Frm();
    EXPECT_EQ(Find<QTimer>("timRoeretLoeftes")->interval(), 20000);
    for (const char* name : {"lblTid", "lblForbrug", "lblSamletTid", "lblSamForbrug", "lblITid", "lblITidNT",
                             "lblIRTid", "lblIRTidNT"}) {
        const QPalette p = Find<QLabel>(name)->palette();
        // The lowest byte is red: 0x000080FF gives red 0xFF = 255, green 0x80 = 128 and blue 0. In
        // the same way 0x00102030 gives 0x30, 0x20, 0x10. Three different bytes would show two
        // channels swapped.
        EXPECT_EQ(p.color(QPalette::Window), QColor(255, 128, 0)) << name;
        EXPECT_EQ(p.color(QPalette::WindowText), QColor(0x30, 0x20, 0x10)) << name;
    }
    // A caption label keeps the window's colours.
    EXPECT_NE(Find<QLabel>("lbl1")->palette().color(QPalette::Window), QColor(255, 128, 0));
    (void)f;
}

TEST_F(TfrmKMTest, VaelgRaekkeShowsOneRowAndKeepsTheStatusRow) {
    TfrmKM& f = Frm();
    // True picks the quota row and false the call's row. The two share the same place in the
    // strip, so one must be hidden whenever the other is shown.
    f.VaelgRaekke(true);
    EXPECT_TRUE(Find<QLabel>("lblI3")->isVisibleTo(&f));
    EXPECT_TRUE(Find<QLabel>("lblIRTid")->isVisibleTo(&f));
    EXPECT_FALSE(Find<QLabel>("lbl1")->isVisibleTo(&f));
    EXPECT_FALSE(Find<QLabel>("lblTid")->isVisibleTo(&f));
    EXPECT_TRUE(Find<QLabel>("lblStatus")->isVisibleTo(&f));
    f.VaelgRaekke(false);
    EXPECT_TRUE(Find<QLabel>("lblTid")->isVisibleTo(&f));
    EXPECT_FALSE(Find<QLabel>("lblITid")->isVisibleTo(&f));
}

// A data scheme: the call's time and amount stay, its megabytes and the allowance left take the totals'
// place.
TEST_F(TfrmKMTest, ADataSchemeShowsItsMegabytesInPlaceOfTheTotals) {
    TfrmKM& f = Frm();
    f.VisDataFelter(true, QStringLiteral("MB:"));
    for (const char* vist :
         {"lbl1", "lblTid", "lbl2", "lblForbrug", "lblD1", "lblData", "lblD2", "lblDataRest"}) {
        EXPECT_TRUE(Find<QLabel>(vist)->isVisibleTo(&f)) << vist;
    }
    for (const char* skjult : {"lbl3", "lblSamletTid", "lbl4", "lblSamForbrug", "lblITid"}) {
        EXPECT_FALSE(Find<QLabel>(skjult)->isVisibleTo(&f)) << skjult;
    }
    EXPECT_EQ(Find<QLabel>("lblD1")->text(), QStringLiteral("MB:"));
    EXPECT_EQ(Find<QLabel>("lblData")->geometry(), QRect(S(212), S(4), S(74), S(13)));
    // lblSamForbrug starts at 355 and is 43 wide, so it ends before 398. right() is the last
    // column inside, hence the one subtracted.
    EXPECT_EQ(Find<QLabel>("lblDataRest")->geometry().right(), S(398) - 1) << "ends where lblSamForbrug ends";
    // The wizard's choice of row again keeps the data fields.
    f.VaelgRaekke(false);
    EXPECT_TRUE(Find<QLabel>("lblData")->isVisibleTo(&f));
    // Switching the data fields off must bring the totals back, since both use the right half of
    // the strip.
    f.VisDataFelter(false, QStringLiteral("MB:"));
    EXPECT_FALSE(Find<QLabel>("lblData")->isVisibleTo(&f));
    EXPECT_TRUE(Find<QLabel>("lblSamletTid")->isVisibleTo(&f));
    // The caption is the meter's ("Brugt:" for the period's use).
    f.VisDataFelter(true, QStringLiteral("Brugt:"));
    EXPECT_EQ(Find<QLabel>("lblD1")->text(), QStringLiteral("Brugt:"));
}

TEST_F(TfrmKMTest, StatusRowGrowsAndShrinksTheBorderlessStrip) {
    TfrmKM& f = Frm();
    QLabel* status = Find<QLabel>("lblStatus");
    const int h = f.height();
    f.VisStatuslinje();
    EXPECT_EQ(f.height(), h + status->height());
    EXPECT_TRUE(status->isVisibleTo(&f));
    f.VisStatuslinje(); // already shown: no second growth
    EXPECT_EQ(f.height(), h + status->height());
    EXPECT_EQ(Find<QWidget>("shpBund")->y(), f.height() - 1); // the frame follows the lower edge
    f.SkjulStatuslinje();
    EXPECT_EQ(f.height(), h);
    EXPECT_FALSE(status->isVisibleTo(&f));

    // The setting is read when the row is asked for, not when the window is made, so turning it
    // off now makes the call do nothing.
    Start("Opkaldsstatus", "0");
    f.VisStatuslinje();
    EXPECT_EQ(f.height(), h);
}

TEST_F(TfrmKMTest, CallButtonsSwitchWithTheHangUpItem) {
    TfrmKM& f = Frm();
    auto* tilslut = Find<QToolButton>("btnTilslut");
    auto* afbryd = Find<QToolButton>("btnAfbryd");
    EXPECT_TRUE(tilslut->isVisibleTo(&f));
    EXPECT_FALSE(afbryd->isVisibleTo(&f));
    // The hang-up item and the separator N6 follow the button: they are hidden, not just disabled,
    // while there is no call to end.
    EXPECT_FALSE(Item("popAfbryd")->isVisible());

    f.SaetOpkaldsknapper(false);
    EXPECT_FALSE(tilslut->isVisibleTo(&f));
    EXPECT_TRUE(afbryd->isVisibleTo(&f));
    EXPECT_TRUE(Item("popAfbryd")->isVisible());
    EXPECT_TRUE(Item("N6")->isVisible());

    f.SaetOpkaldsknapper(true);
    EXPECT_TRUE(tilslut->isVisibleTo(&f));
    EXPECT_FALSE(afbryd->isVisibleTo(&f));
    EXPECT_FALSE(Item("popAfbryd")->isVisible());
    EXPECT_FALSE(Item("N6")->isVisible());
}

TEST_F(TfrmKMTest, EachCallButtonShowsItsImage) {
    TfrmKM& f = Frm();
    // Asks for 16 by 16 at a pixel ratio of 1, so that the picture can be compared pixel by pixel
    // on a high-resolution screen too.
    const auto image = [](QToolButton* b) { return b->icon().pixmap(QSize(16, 16), 1.0).toImage(); };
    auto* tilslut = Find<QToolButton>("btnTilslut");
    auto* afbryd = Find<QToolButton>("btnAfbryd");
    EXPECT_EQ(image(tilslut), SmaaBillede(2).toImage());
    f.SaetOpkaldsknapper(false);
    ASSERT_TRUE(afbryd->isVisibleTo(&f));
    EXPECT_EQ(image(afbryd), SmaaBillede(3).toImage());
    // There and back once more: the image must still be right after the buttons have been switched
    // repeatedly, not just the first time.
    f.SaetOpkaldsknapper(true);
    f.SaetOpkaldsknapper(false);
    EXPECT_EQ(image(afbryd), SmaaBillede(3).toImage());
}

TEST_F(TfrmKMTest, NeverLeavesTheScreenWhenMovedOrDragged) {
    TfrmKM& f = Frm();
    const QRect screen = f.screen()->geometry();
    f.move(screen.right() + 50, screen.bottom() + 50);
    // move() by itself may leave the window outside the screen, so it is pulled back here. It
    // stands 50 pixels past both edges, and both must come in.
    f.HoldPaaSkaermen();
    EXPECT_EQ(f.frameGeometry().right(), screen.right());
    EXPECT_EQ(f.frameGeometry().bottom(), screen.bottom());

    // Dragging the borderless strip by a label past the left edge.
    f.move(screen.left() + 40, screen.top() + 40);
    const QPoint grab = f.mapToGlobal(QPoint(5, 5));
    // The events are sent straight to the window, so the real pointer plays no part. The global
    // position is what the drag is measured by, as the local one shifts with the window.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(grab), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&f, &press);
    const QPoint far = grab - QPoint(500, 10);
    QMouseEvent move(QEvent::MouseMove, QPointF(f.mapFromGlobal(far)), QPointF(far), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &move);
    // The pointer goes 500 left and 10 up from a window at 40, 40. Across, 40 - 500 would end
    // outside and is held at the edge; down, 40 - 10 = 30 is inside and is kept. Each direction is
    // limited on its own.
    EXPECT_EQ(f.pos().x(), screen.left());
    EXPECT_EQ(f.pos().y(), screen.top() + 30);
}

TEST_F(TfrmKMTest, MenuItemsOfTheProgramsFollowTheSelectedConnection) {
    test::FakeTilslut tilslut;
    // The array counts from 0 and the menu items from 1, so index 3 is pop4, has Ctrl+4 and is run
    // as number 4. The gap between the two shows that an empty place hides its own item without
    // moving the later ones.
    tilslut.programmer[0] = {"Browser", "/usr/bin/browser"};
    tilslut.programmer[3] = {"Post", "/usr/bin/post"};
    tilslut.liste = {"Opret ny forbindelse", "Mit net"};
    tilslut.valgt = 1;
    Frm();
    // The subscription is declared after the fake it connects, so it is destroyed first and the
    // run is not left holding a fake that is gone.
    const Abonnement tilknyttet = test::Tilknyt(**koersel_, tilslut);
    OpenMenu();
    EXPECT_TRUE(Item("N1")->isVisible());
    EXPECT_TRUE(Item("pop1")->isVisible());
    EXPECT_EQ(Item("pop1")->text(), QStringLiteral("Browser"));
    EXPECT_FALSE(Item("pop2")->isVisible());
    EXPECT_TRUE(Item("pop4")->isVisible());
    EXPECT_EQ(Item("pop4")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_4));
    Item("pop4")->trigger();
    EXPECT_EQ(tilslut.koerte, (std::vector<int>{4}));

    tilslut.valgt = 0; // "Opret ny forbindelse"
    OpenMenu();
    // The separator depends on whether there are programs at all, not on whether they are shown:
    // it stays while the first entry hides the items, and goes once the list of programs is empty.
    EXPECT_TRUE(Item("N1")->isVisible());
    EXPECT_FALSE(Item("pop1")->isVisible());
    tilslut.programmer = {};
    OpenMenu();
    EXPECT_FALSE(Item("N1")->isVisible());
}

TEST_F(TfrmKMTest, KaldOpOffersTheListAndDialsByCaption) {
    test::FakeTilslut tilslut;
    tilslut.liste = {"Opret ny forbindelse", "Alfa", "B&eta", "Gamma"};
    Frm();
    const Abonnement tilknyttet = test::Tilknyt(**koersel_, tilslut);
    OpenKaldOp();
    for (int n = 1; n <= 9; ++n) {
        // Entry 0 is the one for making a new connection and gets no item, so popF1 is entry 1.
        // Four entries therefore give three visible items out of nine.
        EXPECT_EQ(Item(("popF" + std::to_string(n)).c_str())->isVisible(), n <= 3) << n;
    }
    // Qt takes a single & in a menu text as the mark of a shortcut letter. Doubled, it shows as
    // the character itself, and the entry must still be found in the list under its real name.
    EXPECT_EQ(Item("popF2")->text(), QStringLiteral("B&&eta"));
    EXPECT_EQ(Item("popF9")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    Item("popF2")->trigger();
    // The entry is first selected in the connections window and then dialed, both by its place in
    // the list.
    EXPECT_EQ(tilslut.valgte, (std::vector<int>{2}));
    EXPECT_EQ(tilslut.kaldOp, (std::vector<int>{2}));

    // The list shrinks: popF3 stays from before but names no entry now, so nothing is dialed.
    tilslut.liste = {"Opret ny forbindelse", "Alfa"};
    OpenKaldOp();
    EXPECT_TRUE(Item("popF3")->isVisible());
    Item("popF3")->trigger();
    // The one call counted is popF2's from before; popF3 added none.
    EXPECT_EQ(tilslut.kaldOp.size(), 1u);
}

TEST_F(TfrmKMTest, MenuCaptionsShortcutsAndItemsWaitingForTheirWindows) {
    struct Case {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        bool enabled;
    };
    // With no other window connected to the run, nearly everything is disabled. Minimise and close
    // need nothing beyond this window and work from the start.
    const Case cases[] = {
        {"popAfbryd", "&Læg på", QKeySequence(Qt::CTRL | Qt::Key_Q), false},
        {"popPrissammenligning", "&Prissammenligning...", QKeySequence(Qt::Key_F8), false},
        {"popMaaned", "M&ånedsoversigt", QKeySequence(Qt::Key_F9), false},
        {"popOversigt", "&Opkaldsoversigt", QKeySequence(Qt::Key_F11), false},
        {"mnuForbindelser1", "&Forbindelser", QKeySequence(Qt::Key_F12), false},
        {"popBrugere", "&Brugere...", QKeySequence(), false},
        {"popIndstil", "&Indstillinger...", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_I), false},
        {"mnuHjaelp", "&Hjælp", QKeySequence(Qt::Key_F1), false}, // no help pages in this program folder
        {"popPraesentation", "Præsentation", QKeySequence(), false},
        {"mnuMinimer", "&Minimer", QKeySequence(Qt::CTRL | Qt::Key_M), true},
        {"mnuAfslut", "&Afslut", QKeySequence(), true},
        {"Forbindelse1", "&Kald op", QKeySequence(), false},
    };
    for (const Case& c : cases) {
        QAction* a = Item(c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(a->shortcut(), c.shortcut) << c.name;
        EXPECT_EQ(a->isEnabled(), c.enabled) << c.name;
    }
    // The order of the menu, separators included.
    QStringList order;
    // Items are compared by object name, since separators have no caption to tell them apart.
    for (QAction* a : Frm().popFunktioner()->actions()) {
        order << a->objectName();
    }
    EXPECT_EQ(order, (QStringList{"pop1",      "pop2",         "pop3",
                                  "pop4",      "pop5",         "pop6",
                                  "N1",        "Forbindelse1", "N6",
                                  "popAfbryd", "N7",           "popPrissammenligning",
                                  "popMaaned", "popOversigt",  "mnuForbindelser1",
                                  "N2",        "popBrugere",   "popIndstil",
                                  "N4",        "mnuHjaelp",    "popPraesentation",
                                  "N3",        "mnuMinimer",   "N5",
                                  "mnuAfslut"}));

    int kaldt = 0;
    // Setting a command on the run enables its menu item at once, in a window that already exists,
    // and choosing the item then calls the function.
    const Abonnement oversigt = (*koersel_)->SaetKommando(Kommando::Opkaldsoversigt, [&] { ++kaldt; });
    EXPECT_TRUE(Item("popOversigt")->isEnabled());
    Item("popOversigt")->trigger();
    EXPECT_EQ(kaldt, 1);

    test::FakeTilslut tilslut;
    // Connecting the connections window enables both its menu item and the call button, which
    // until now had nothing to dial with.
    const Abonnement tilknyttet = test::Tilknyt(**koersel_, tilslut);
    EXPECT_TRUE(Item("mnuForbindelser1")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("btnTilslut")->isEnabled());
    Item("mnuForbindelser1")->trigger();
    EXPECT_EQ(tilslut.vist, 1);
    // The connections window alone has no month overview to open.
    EXPECT_FALSE(Item("popMaaned")->isEnabled());
}

TEST_F(TfrmKMTest, TracerEventsAnnounceTheCallAndShowEachState) {
    TfrmKM& f = Frm();
    QLabel* status = Find<QLabel>("lblStatus");
    // The tracer reports changes between one poll and the next. Nothing reaches the window before
    // Poll() is called, and a connection seen for the first time has no earlier state to differ
    // from.
    network_.Connect(7, "Mit net", RASCS_OpenPort);
    (*koersel_)->Tracer().Poll(); // a new connection: no state change yet
    EXPECT_TRUE(status->text().isEmpty());
    network_.SetState(7, RASCS_PortOpened);
    (*koersel_)->Tracer().Poll();
    EXPECT_EQ(status->text(), QStringLiteral("Ringer op til Mit net..."));
    EXPECT_EQ(values_.Forbindelsesnavn, "Mit net");
    // The announcement also switches the call button to hanging up, so the user can stop a call
    // before it is through.
    EXPECT_TRUE(Find<QToolButton>("btnAfbryd")->isVisibleTo(&f));

    network_.SetState(7, RASCS_ConnectDevice);
    (*koersel_)->Tracer().Poll();
    EXPECT_EQ(status->text().toStdString(), TilstandTekst(RASCS_ConnectDevice));
    network_.SetState(7, RASCS_Connected);
    (*koersel_)->Tracer().Poll();
    EXPECT_EQ(status->text().toStdString(), TilstandTekst(RASCS_Connected));
    network_.SetState(7, RASCS_Disconnected);
    (*koersel_)->Tracer().Poll();
    EXPECT_EQ(status->text().toStdString(), TilstandTekst(RASCS_Disconnected));
    EXPECT_TRUE(Find<QToolButton>("btnTilslut")->isVisibleTo(&f));

    // The next call is announced again.
    network_.Vanish(7);
    (*koersel_)->Tracer().Poll();
    network_.Connect(8, "Andet net", RASCS_OpenPort);
    (*koersel_)->Tracer().Poll();
    network_.SetState(8, RASCS_PortOpened);
    (*koersel_)->Tracer().Poll();
    EXPECT_EQ(status->text(), QStringLiteral("Ringer op til Andet net..."));

    std::ifstream in(dump_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // Two announcements and three states, five texts in all. The window is still open while the
    // file is read, so each line must have been written out as it was shown and not when the
    // window closes.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines.front(), "Ringer op til Mit net...");
    EXPECT_EQ(lines.back(), "Ringer op til Andet net...");
}

TEST_F(TfrmKMTest, PhonebookAndDataFileName) {
    for (int i = 0; i < 20; ++i) {
        network_.entries.push_back("Post " + std::to_string(i));
    }
    TfrmKM& f = Frm();
    f.LaesTelefonbog();
    ASSERT_EQ(f.Telefonbog().size(), 16u); // at most 16 entries are read
    EXPECT_EQ(f.Telefonbog().front(), "Post 0");
    // The name holds month and year, so every day of a month gives the same file: 3 February 2001
    // becomes km022001.dat.
    EXPECT_EQ(f.DatafilNavn(EncodeDate(2001, 2, 3)), folder_.string() + "/km022001.dat");
    Start("Opkaldsmappe", "/andet/sted");
    // The folder is looked up on each call, so the change applies at once. It is stored without a
    // final slash, and one is put in between.
    EXPECT_EQ(f.DatafilNavn(EncodeDate(2001, 12, 3)), "/andet/sted/km122001.dat");
}

// Closing asks for a code, which nobody gives.
class IngenKode : public IdentificationPrompt {
public:
    std::optional<std::string> AskCode(int) override {
        ++spurgt;
        return std::nullopt;
    }
    // Counts the requests, so a test can tell a refused code from one that was never asked for.
    int spurgt = 0;
};

TEST_F(TfrmKMTest, ClosingRunsTheCloseQueryAndKeepsThePosition) {
    TfrmKM& f = Frm();
    Start("Sikkerhed", std::to_string(SikkerhedKode(Sikkerhed::VedOpkald)));
    Start("IDAfslut", "1");
    const TBrugere ingen;
    IngenKode prompt;
    Abonnement brugere = (*koersel_)->TilknytBrugere(ingen, prompt);
    // close() returns false when the window refuses. A refusal must leave everything as it was:
    // the window shown and the flag for closing down not set.
    EXPECT_FALSE(f.close());
    EXPECT_EQ(prompt.spurgt, 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(values_.Afslutter);

    brugere.Opsig(); // as before the users are read: closing needs no code
    values_.Forbindelsesnavn = "Mit net";
    // Measured from the screen's own corner, since that need not be 0, 0 when there are several
    // screens.
    f.move(f.screen()->geometry().topLeft() + QPoint(30, 40));
    const QPoint pos = f.pos();
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(values_.Afslutter);
    EXPECT_EQ(store_.ReadString("Start", "Forbindelse", ""), "Mit net");
    // The fallback of -1 would show that nothing had been stored, as the window stands 30 and 40
    // pixels inside the screen.
    EXPECT_EQ(store_.ReadInteger("Start", "Left", -1), pos.x());
    EXPECT_EQ(store_.ReadInteger("Start", "Top", -1), pos.y());
}

TEST_F(TfrmKMTest, ClosingFromTheNotificationAreaKeepsThePosition) {
    TfrmKM& f = Frm();
    f.move(f.screen()->geometry().topLeft() + QPoint(50, 60));
    const QPoint pos = f.pos();
    f.hide(); // as the tray icon hides the minimised window
    EXPECT_TRUE(f.close());
    EXPECT_EQ(store_.ReadInteger("Start", "Left", -1), pos.x());
    EXPECT_EQ(store_.ReadInteger("Start", "Top", -1), pos.y());
}

TEST_F(TfrmKMTest, SystemCloseAsksNothing) {
    test::FakeTilslut tilslut;
    tilslut.rasConn = 9;
    TfrmKM& f = Frm();
    const Abonnement tilknyttet = test::Tilknyt(**koersel_, tilslut);
    Start("Sikkerhed", std::to_string(SikkerhedKode(Sikkerhed::VedOpkald)));
    Start("IDAfslut", "1");
    const TBrugere ingen;
    IngenKode prompt;
    const Abonnement brugere = (*koersel_)->TilknytBrugere(ingen, prompt);
    f.LukAfSystemet();
    // The settings are the same ones that made an ordinary close ask for a code. The connected
    // fake also has a connection handle, and still neither a code nor an answer in a box is asked
    // for, as nobody may be there to give it.
    EXPECT_EQ(prompt.spurgt, 0);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_TRUE(values_.Afslutter);
}

TEST_F(TfrmKMTest, StartsAtTheStoredPositionOnTheScreen) {
    Start("Top", "-50");
    Start("Left", "100000");
    TfrmKM& f = Frm();
    const QRect screen = f.screen()->geometry();
    // The stored place is used as far as the screen allows: 100000 is brought back to the right
    // edge and -50 to the top.
    EXPECT_EQ(f.frameGeometry().right(), screen.right());
    EXPECT_EQ(f.pos().y(), screen.top());
}

TEST_F(TfrmKMTest, EveryValueInNinePointAndNoCaptionTouchesItsBox) {
    const std::pair<const char*, const char*> paar[] = {
        {"lbl1", "lblTid"},   {"lbl2", "lblForbrug"}, {"lbl3", "lblSamletTid"}, {"lbl4", "lblSamForbrug"},
        {"lblI1", "lblITid"}, {"lblI2", "lblITidNT"}, {"lblI3", "lblIRTid"},    {"lblI4", "lblIRTidNT"},
    };
    const QFont vaerdiFont = Find<QLabel>("lblTid")->font();
    for (const auto& [tekst, vaerdi] : paar) {
        QLabel* t = Find<QLabel>(tekst);
        QLabel* v = Find<QLabel>(vaerdi);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(v, nullptr);
        // Points become pixels at 96 to 72: 9 points are 9 * 96 / 72 = 12 pixels, and 8 points are
        // 10.67, rounded to 11.
        EXPECT_EQ(v->font().pixelSize(), S(12)) << vaerdi << ": 9 point";
        EXPECT_EQ(v->font(), vaerdiFont) << vaerdi << ": every value alike";
        EXPECT_EQ(t->font().pixelSize(), S(11)) << tekst << ": 8 point";
        // What the box must hold fits in it, across and up: a time, or an amount below a thousand kroner.
        const QFontMetrics fm(v->font());
        // The label's present text tells what kind it is: a colon means a time, anything else an
        // amount. The widest text of that kind is then measured, not the one that happens to be
        // shown.
        const QString s = v->text().contains(u':') ? QStringLiteral("00:00:00") : QStringLiteral("999,99");
        EXPECT_LE(fm.horizontalAdvance(s), v->width() - 2) << vaerdi << " " << s.toStdString();
        // Measures the ink of the digits and not the font's line height, which has room for
        // accents and descenders that these texts do not use.
        EXPECT_LE(fm.tightBoundingRect(s).height(), v->height()) << vaerdi;
        // The caption's text ends before its box, with room between.
        const int slut = t->x() + t->contentsMargins().left() + t->fontMetrics().horizontalAdvance(t->text());
        EXPECT_LE(slut, v->x() - S(2)) << tekst;
        EXPECT_LE(t->fontMetrics().tightBoundingRect(t->text()).height(), t->height()) << tekst;
    }
}

// --- the labels' font stretch remembered between starts

// Each label's font and place, and the status text's font.
std::map<QString, std::pair<QFont, QRect>> Skrifter(const TfrmKM& f) {
    std::map<QString, std::pair<QFont, QRect>> ud;
    // Takes the labels that lie directly in the window. Comparing two such maps compares every
    // font and rectangle at once, so one label off by a single stretch step makes them differ.
    for (const QLabel* l : f.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        ud[l->objectName()] = {l->font(), l->geometry()};
    }
    return ud;
}

// A file that cannot be opened gives an empty string, the same as an empty file. Binary mode keeps
// the bytes as they are, since the tests compare whole files.
std::string Laes(const fs::path& fil) {
    std::ifstream in(fil, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary and closes at the end of the statement, so the text is in the file
// before the next window reads it. The folder must exist already.
void SkrivFil(const fs::path& fil, const std::string& tekst) {
    std::ofstream(fil, std::ios::binary | std::ios::trunc) << tekst;
}

// The first line of tekst holding del remembers another stretch and face.
std::string MedPost(std::string tekst, const std::string& del, int straekning, const std::string& flade) {
    // Finds the start of the line that holds del. On the first line rfind finds no newline and
    // gives npos, and adding one wraps that to 0, the start of the text. del must occur in tekst.
    const auto linje = tekst.rfind('\n', tekst.find(del)) + 1;
    const auto noegle = tekst.find("\tqt=", linje) + 1;
    // Replaces the stretch and the face and keeps the rest of the line from "qt=" on, which is the
    // key an entry is looked up by. A line starting with 80 and a face becomes, for 51, "51", the
    // new face and the same key.
    return tekst.replace(linje, noegle - linje, std::to_string(straekning) + "\t" + flade + "\t");
}

// The face f resolves to at a stretch.
std::string FladeVed(QFont f, int straekning) {
    f.setStretch(straekning);
    // QFontInfo describes the font actually found, where QFont holds what was asked for. f is a
    // copy, so the caller's font keeps its own stretch.
    const QFontInfo i(f);
    return FladeTekst(i.family().toStdString(), i.styleName().toStdString());
}

// Runs the strip through repeated starts on one cache file. The constructor first builds a window
// while skriftCache_ is still empty and keeps its fonts in uden_ as the right answer. That window
// is then dropped, so that the next one is built with the path a test chooses.
class TfrmKMSkriftTest : public TfrmKMTest {
protected:
    // The fonts as fitted without a cache.
    TfrmKMSkriftTest() : uden_(Skrifter(Frm())), fil_(folder_ / "cache" / "statuslinje.cache") {
        frm_.reset();
    }
    // A window with the cache file, drawn and its deferred work done.
    TfrmKM& MedCache(const fs::path& fil) {
        // The path is read when the window is built, so frm_ must have been reset first; a window
        // already there would come back unchanged.
        skriftCache_ = fil.string();
        TfrmKM& f = Frm();
        ProcessEvents();
        return f;
    }
    static void ProcessEvents() {
        // Several rounds, since work done in one may queue more for the next, such as a paint
        // event that starts the deferred check.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }
    int Straekning(const char* label) { return Find<QLabel>(label)->font().stretch(); }

    std::map<QString, std::pair<QFont, QRect>> uden_;
    fs::path fil_;
};

TEST_F(TfrmKMSkriftTest, TheNextStartTakesTheFittedFontsFromTheCache) {
    ASSERT_EQ(Skrifter(MedCache(fil_)), uden_);
    const std::string skrevet = Laes(fil_);
    // One line per kind of label: its texts, rooms and the stretch fitted.
    const int vaerdi = uden_.at("lblTid").first.stretch(), tekst = uden_.at("lbl1").first.stretch();
    EXPECT_NE(skrevet.find("\n" + std::to_string(vaerdi) + "\t"), std::string::npos) << skrevet;
    EXPECT_NE(skrevet.find(std::to_string(tekst) + "\tface="), std::string::npos) << skrevet;
    EXPECT_NE(skrevet.find("text=00:00:00"), std::string::npos) << skrevet;
    EXPECT_NE(skrevet.find("text=Samlet tid:"), std::string::npos) << skrevet;
    // A heading and one line for each of the two kinds of label, values and captions, however many
    // labels share them.
    EXPECT_EQ(std::count(skrevet.begin(), skrevet.end(), '\n'), 3) << skrevet;

    frm_.reset();
    EXPECT_EQ(Skrifter(MedCache(fil_)), uden_);
    EXPECT_EQ(Laes(fil_), skrevet) << "nothing new to remember";
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(TfrmKMSkriftTest, AWrongRememberedStretchIsFittedAgainAfterTheFirstFrame) {
    MedCache(fil_);
    frm_.reset();
    // Wider than fits, as an older font would have allowed.
    const int vaerdi = uden_.at("lblTid").first.stretch(), tekst = uden_.at("lbl1").first.stretch();
    // Any stretch other than the fitted one will do, within 100. Below 100 the value is raised by
    // 14, so 80 becomes 94 and 95 stops at 100; at 100 it cannot go up and takes 51.
    const int forkertVaerdi = vaerdi < 100 ? std::min(vaerdi + 14, 100) : 51;
    const int forkertTekst = tekst < 100 ? 100 : 51;
    // With the faces the fonts resolve to at those stretches.
    const std::string vaerdiFlade = FladeVed(uden_.at("lblTid").first, forkertVaerdi);
    const std::string tekstFlade = FladeVed(uden_.at("lbl1").first, forkertTekst);
    // Puts both wrong entries into a cache text. It is used once to spoil the file and once on the
    // mended file at the end, where getting the spoilt text back proves that nothing but the
    // stretches and faces was changed.
    const auto medForkerte = [&](const std::string& t) {
        return MedPost(MedPost(t, "text=00:00:00", forkertVaerdi, vaerdiFlade), "text=Tid:", forkertTekst,
                       tekstFlade);
    };
    const std::string forkert = medForkerte(Laes(fil_));
    SkrivFil(fil_, forkert);

    skriftCache_ = fil_.string();
    Frm();
    // No event has been processed since the window was built, so this is the state before the
    // first frame, and the wrong stretch must still be in use.
    EXPECT_EQ(Straekning("lblTid"), forkertVaerdi) << "the first frame trusts the cache";
    EXPECT_EQ(Straekning("lbl1"), forkertTekst);
    // The mending runs from the event loop, and how soon depends on the machine, so the test waits
    // for the result instead of a fixed number of rounds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Straekning("lblTid") == vaerdi; }));
    ProcessEvents();
    EXPECT_EQ(Skrifter(Frm()), uden_) << "fonts and the captions' widths as fitted without a cache";
    const std::string rettet = Laes(fil_);
    EXPECT_EQ(SkriftCache::Fra(rettet).Tekst(), rettet) << rettet;
    EXPECT_EQ(medForkerte(rettet), forkert) << "the same keys, the stretches mended";
}

TEST_F(TfrmKMSkriftTest, AStretchRememberedWithAnotherFaceIsNotUsed) {
    MedCache(fil_);
    frm_.reset();
    const std::string rigtig = Laes(fil_);
    // The fonts now resolve to another face: the remembered stretches are not trusted, not even for a frame.
    const int vaerdi = uden_.at("lblTid").first.stretch(), tekst = uden_.at("lbl1").first.stretch();
    const std::string ingen = FladeTekst("Ingen skrift", "Ingen");
    // The stretches are made wrong as well as the face. Otherwise a cache that ignored the face
    // would give the right fonts by chance and the test would still pass.
    const std::string forkert = MedPost(MedPost(rigtig, "text=00:00:00", vaerdi < 100 ? 100 : 51, ingen),
                                        "text=Tid:", tekst < 100 ? 100 : 51, ingen);
    // Reading the text and writing it again gives the same bytes, so the entries are well formed.
    // What makes the window reject them is then the face and not a fault in the file.
    ASSERT_EQ(SkriftCache::Fra(forkert).Tekst(), forkert) << forkert;
    ASSERT_NE(forkert, rigtig);
    SkrivFil(fil_, forkert);

    skriftCache_ = fil_.string();
    Frm();
    EXPECT_EQ(Straekning("lblTid"), vaerdi) << "fitted before the first frame";
    EXPECT_EQ(Straekning("lbl1"), tekst);
    EXPECT_EQ(Laes(fil_), forkert) << "the file's flushes wait for the first frame";
    ProcessEvents();
    EXPECT_EQ(Skrifter(Frm()), uden_);
    EXPECT_EQ(Laes(fil_), rigtig) << "rewritten with the stretches and faces fitted";
}

TEST_F(TfrmKMSkriftTest, ACacheThatCannotBeUsedChangesNothing) {
    fs::create_directories(folder_ / "cache");
    const char affald[] = "kaldometer skriftbredder 2\n99\tface=\0\tstyle=\xff\tqt=\0\xff\n";
    // The text has zero bytes inside, so its length must be given, or it would end at the first of
    // them. The one subtracted is the zero that ends the literal.
    SkrivFil(folder_ / "cache" / "affald", std::string(affald, sizeof affald - 1));
    SkrivFil(folder_ / "en fil", "x");
    fs::create_directories(folder_ / "cache" / "mappe");
    const fs::path filer[] = {
        folder_ / "cache" / "affald",             // garbage
        folder_ / "ingen" / "statuslinje.cache",  // missing, and its folder too
        folder_ / "en fil" / "statuslinje.cache", // a folder that cannot be made
        folder_ / "cache" / "mappe",              // a folder where the file should be
    };
    for (const fs::path& fil : filer) {
        EXPECT_EQ(Skrifter(MedCache(fil)), uden_) << fil;
        frm_.reset();
        // The second start meets whatever the first one left behind, which may now be a cache that
        // can be read, and must give the same fonts.
        EXPECT_EQ(Skrifter(MedCache(fil)), uden_) << fil << ", twice";
        frm_.reset();
    }
    // Garbage in a place that can be written is not left there: the next start finds proper
    // entries.
    EXPECT_NE(Laes(folder_ / "cache" / "affald").find("text=Tid:"), std::string::npos) << "replaced";
    EXPECT_TRUE(dialogs_.shown.empty());
}

// Without a notification area (none here) the budget's warning is a box, after the tick, and in the strip.
TEST_F(TfrmKMTest, AMetersWarningIsABoxWhereNoNotificationAreaAnswers) {
    Frm().show();
    const std::string tekst = "Budgettet på 100,00 kr. er nået.";
    // False tells the caller that no notification area took the message. The box itself is modal,
    // so it is queued for the event loop and the tick that found the budget spent can finish
    // first.
    EXPECT_FALSE(VisAdvarsel(Frm(), dialogs_, "Budget", tekst));
    EXPECT_TRUE(dialogs_.shown.empty()) << "not inside the meter's tick";
    QApplication::processEvents();
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, tekst);
    EXPECT_EQ(dialogs_.shown[0].title, "Budget");
    EXPECT_EQ(dialogs_.shown[0].icon, DlgIcon::Warning);
    EXPECT_EQ(Find<QLabel>("lblStatus")->text(), QString::fromStdString(tekst));
}

// Counts the paint events each widget of the strip gets.
class MaleriTaeller : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            // Widgets without a name are counted under their class, so an unexpected repaint of
            // one still shows up in the map.
            ++malet[o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                              : o->objectName()];
        }
        // False lets the event go on to its widget. True would swallow it and the strip would not
        // be drawn while it is being counted.
        return false;
    }
    std::map<QString, int> malet;
};

// The tick sets four labels every second: only those whose text changed are drawn again, each alone.
TEST_F(TfrmKMTest, ATickRepaintsOnlyTheLabelsWhoseTextChanged) {
    Frm().show();
    Frm().SaetEtiket(QStringLiteral("lblTid"), QStringLiteral("0:00:01"));
    Frm().SaetEtiket(QStringLiteral("lblForbrug"), QStringLiteral("0,25 kr."));
    Frm().SaetProgramtitel(QStringLiteral("0:00:01/0,25 kr."));
    // Gets the first full drawing of the strip out of the way before the counting starts; it would
    // otherwise be counted as part of the tick.
    QApplication::processEvents();
    MaleriTaeller taeller;
    // Installed on the application, the filter sees the events of all widgets, including the
    // window's own, so a repaint of the whole strip cannot go unnoticed.
    qApp->installEventFilter(&taeller);
    Frm().SaetEtiket(QStringLiteral("lblTid"), QStringLiteral("0:00:02"));
    Frm().SaetEtiket(QStringLiteral("lblForbrug"), QStringLiteral("0,25 kr."));
    Frm().SaetProgramtitel(QStringLiteral("0:00:02/0,25 kr.")); // the strip's title follows the call
    QApplication::processEvents();
    qApp->removeEventFilter(&taeller);
    // The whole map is compared: one paint of lblTid and no other entry. The amount was set to the
    // text it already had, and the new title must not touch the strip's surface.
    EXPECT_EQ(taeller.malet, (std::map<QString, int>{{QStringLiteral("lblTid"), 1}}));
    EXPECT_EQ(Find<QLabel>("lblTid")->text(), QStringLiteral("0:00:02"));
    EXPECT_EQ(Find<QLabel>("lblForbrug")->text(), QStringLiteral("0,25 kr."));
}

} // namespace
} // namespace km::gui
