/*
 * Tests the call overview window together with the status window that opens it, on real record
 * files in a temporary folder. The fixture writes three calls for March 1999, starts a test run,
 * builds both windows and connects the overview to the run, which loads the calls of the clock's
 * day. Tests then set the security setting, open the window through the status window's menu, pick
 * a period and press the load button before they sort, select, delete, copy or print. Results are
 * read back from the widgets, the recorded dialogs, the settings store, the clipboard, the record
 * file's bytes and the printed PDF.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/UiInvoker.h"
#include "gui/Dialogenheder.h"
#include "gui/TfrmKM.h"
#include "gui/TfrmOversigt.h"
#include "settings/MemoryRegistry.h"
#include "support/CallRecordBytes.h"
#include "support/FakeDialupNetwork.h"
#include "support/Fakes.h"
#include "support/PlainDurableFiles.h"
#include "support/TempDir.h"
#include "support/TestKoersel.h"

namespace km::gui {
namespace {

using test::RecordBytes;

// Builds one undeleted call of one minute. The price goes in twice, as text and in øre, and the
// caller must keep the two alike, as "9,50" with 950. The clock text is "10:00" whatever the
// fraction of start says, so tests expect 10:00 for each call.
RecordBytes Opk(double start, const std::string& forb, const std::string& pris, std::uint16_t oere) {
    RecordBytes r;
    r.Status(1).Start(start).Klokken("10:00").Forbindelse(forb).Tid("00:01:00").Pris(pris).Bruger("Ib");
    r.Sek(60).Oere(oere);
    return r;
}

// The windows are built from references into the members above them, so the order of declaration
// matters. Nothing from defaults down to frm is usable until SetUp has filled it.
struct TfrmOversigtTest : ::testing::Test {
    test::TempDir dir;
    MemoryRegistry registry;
    test::FakeClock clock{EncodeDateTime(1999, 3, 3, 12, 0, 0)};
    SettingsStore store{registry, clock};
    std::unique_ptr<StartDefaults> defaults;
    ProgramValues values;
    test::FakeDialupNetwork network;
    DirectUiInvoker ui;
    test::RecordingDialogs dialogs;
    test::RecordingShell shell;
    test::PlainDurableFiles files;
    // Turns down each request for a code, so whatever needs one stays locked.
    struct IngenKode : IdentificationPrompt {
        std::optional<std::string> AskCode(int) override { return std::nullopt; }
    } prompt;
    const TBrugere ingenBrugere;
    std::optional<test::TestKoersel> koersel;
    Abonnement brugere;
    std::unique_ptr<TfrmKM> frmKM;
    std::unique_ptr<TfrmOversigt> frm;

    void SetUp() override {
        StartContext c;
        c.programmappe = dir.File("program") + "/";
        c.datamappe = dir.path.string() + "/";
        defaults = std::make_unique<StartDefaults>(c);
        // 36220 is 1 March 1999.
        test::WriteRecords(dir.File("km031999.dat"),
                           {Opk(36220.4, "ISP", "9,50", 950), Opk(36221.5, "Tele", "10,00", 1000),
                            Opk(36222.6, "ISP", "1,25", 125)});
        // The run comes first because the status window is built on it and the overview is
        // connected to it afterwards. The record file must be written before that too, since
        // today's calls are already in the list when a test begins.
        koersel.emplace(values, store, *defaults, network, ui, dialogs, clock, files);
        brugere = (*koersel)->TilknytBrugere(ingenBrugere, prompt);
        frmKM = std::make_unique<TfrmKM>(
            StatusWindowContext{**koersel, values, store, *defaults, network, dialogs, shell, clock, {}, {}});
        frm = std::make_unique<TfrmOversigt>(
            OversigtVindueKontekst{store, *defaults, dialogs, shell, clock, files, values.Programmappe});
        frm->Tilknyt(**koersel);
    }
    void TearDown() override {
        // Taken down against the order of SetUp: both windows go while the run they use still
        // exists, and the user subscription ends before the run does.
        frm.reset();
        frmKM.reset();
        brugere.Opsig();
        koersel.reset();
    }
    // Without the right: the check asks for a code, which nobody gives.
    void Ret(bool ja) {
        store.WriteInteger("Start", "Sikkerhed",
                           SikkerhedKode(ja ? Sikkerhed::Aldrig : Sikkerhed::VedOpkald));
    }

    // Makes the controls if need be, so a test about their absence must call findChild itself. A
    // wrong name fails the test but does not stop it, and the null pointer still goes back to the
    // caller.
    template <class T> T* Find(const char* name) {
        frm->LavKontroller(); // as the first show makes them
        T* w = frm->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QTableView* List() { return Find<QTableView>("lwOversigt"); }
    QString Cell(int row, int col) { return List()->model()->index(row, col).data().toString(); }
    // The texts of one column from top to bottom as displayed, which lets a test compare the order
    // after a sort or what is left after a delete.
    std::vector<QString> Column(int col) {
        std::vector<QString> out;
        for (int r = 0; r < List()->model()->rowCount(); ++r) {
            out.push_back(Cell(r, col));
        }
        return out;
    }
    // Replaces the selection by whole rows, numbered as they are displayed at the moment. No click
    // is sent, so the status labels keep their old count until a test emits clicked itself.
    void Select(std::initializer_list<int> rows) {
        List()->clearSelection();
        for (int r : rows) {
            List()->selectionModel()->select(List()->model()->index(r, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Goes through the status window's menu item rather than frm->show(), so that the rights set
    // with Ret are applied on the way.
    void Open() { frmKM->popFunktioner()->findChild<QAction*>(QStringLiteral("popOversigt"))->trigger(); }
};

TEST_F(TfrmOversigtTest, OpensFromTheStatusWindowLoadsSortsDeletesAndRestores) {
    // Created at start with today's calls.
    EXPECT_EQ(List()->model()->rowCount(), 1);
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("Tarnvig's Kaldometer - Opkaldsoversigt  d. 03-03-1999"));

    Ret(false);
    Open();
    ASSERT_TRUE(frm->isVisible());
    EXPECT_FALSE(Find<QMenu>("menuFiler")->isEnabled()) << "without the right the overview is read-only";
    EXPECT_FALSE(Find<QToolButton>("btnSlet")->isEnabled());
    frm->close();
    Ret(true);
    Open();
    EXPECT_TRUE(Find<QMenu>("menuRediger")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("btnSlet")->isEnabled());

    // Choosing the period and loading are two steps: the button reads the calls for the radio
    // button that is set.
    Find<QRadioButton>("optMaaned")->setChecked(true);
    Find<QToolButton>("cmdIndlaes")->click();
    ASSERT_EQ(List()->model()->rowCount(), 3);
    EXPECT_EQ(Find<QLabel>("StatusBar1_2")->text(), QStringLiteral("Antal opkald: 3"));

    // The first sort descends; prices compare as numbers.
    List()->horizontalHeader()->sectionClicked(kPrisKolonne);
    // Compared as texts, "9,50" would come before "10,00", as 9 sorts above 1.
    EXPECT_EQ(Column(kPrisKolonne), (std::vector<QString>{"10,00", "9,50", "1,25"}));
    EXPECT_TRUE(Find<QAction>("mnuSorter5")->isChecked());
    EXPECT_TRUE(Find<QAction>("popSorter5")->isChecked());

    // Delete the two ISP calls; the question is answered yes.
    Select({1, 2});
    Find<QToolButton>("btnSlet")->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Ønsker du at slette de(t) markerede opkald?");
    EXPECT_EQ(Column(3), (std::vector<QString>{"Tele"}));
    std::vector<std::uint8_t> bytes = test::ReadFile(dir.File("km031999.dat"));
    // A record takes 148 bytes and starts with its status, so the three calls begin at 0, 148 and
    // 296. Deleting sets the status to 0 and leaves the record in place, and the sort in the list
    // has not moved anything in the file.
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[148], 1);
    EXPECT_EQ(bytes[296], 0);

    // Restore them from the list of deleted calls.
    Find<QRadioButton>("optSlettede")->setChecked(true);
    Find<QToolButton>("cmdIndlaes")->click();
    ASSERT_EQ(List()->model()->rowCount(), 2);
    Find<QAction>("mnuMarkerAlt")->trigger();
    // The item's text switches from delete to restore as the menu is about to open. No menu is
    // opened here, so the signal is sent by hand.
    emit Find<QMenu>("menuRediger")->aboutToShow();
    EXPECT_EQ(Find<QAction>("mnuSlet")->text(), QStringLiteral("G&endan"));
    Find<QAction>("mnuSlet")->trigger();
    EXPECT_EQ(dialogs.shown.back().text, "Ønsker du at gendanne de(t) markerede opkald?");
    // Restored calls no longer belong in the list of deleted ones, so it ends up empty while their
    // status bytes return to 1.
    EXPECT_EQ(List()->model()->rowCount(), 0);
    bytes = test::ReadFile(dir.File("km031999.dat"));
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[296], 1);

    // Closing stores the window's place and its column widths.
    List()->setColumnWidth(3, 123);
    frm->close();
    EXPECT_EQ(store.ReadInteger("Oversigt", "Kol 3", 0), 123);
}

// Read-only, no shortcut of "&Filer" or "&Rediger" fires: the items are off, not only their menus.
TEST_F(TfrmOversigtTest, WithoutTheRightNoShortcutOfTheLockedMenusFires) {
    const struct {
        const char* punkt;
        QKeySequence tast;
    } genveje[] = {
        {"mnuAabn", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"mnuUdskriv", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"mnuKopier", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"mnuNyt", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"mnuRedigerOpkald", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"mnuMarkerAlt", QKeySequence(Qt::CTRL | Qt::Key_A)},
    };
    std::map<std::string, int> affyret;
    for (const auto& g : genveje) {
        QAction* a = Find<QAction>(g.punkt);
        // Checked first, since with a different shortcut the silence in the read-only half would
        // prove nothing.
        ASSERT_EQ(a->shortcut(), g.tast) << g.punkt;
        a->disconnect(frm.get()); // only counted here: the real command would open its dialog
        QObject::connect(a, &QAction::triggered, [&affyret, n = std::string(g.punkt)] { ++affyret[n]; });
    }
    const auto tryk = [&] {
        for (const auto& g : genveje) {
            QTest::keySequence(List(), g.tast);
        }
    };
    Ret(false);
    Open();
    // Shortcuts fire in the active window, so without this wait the first half could pass merely
    // because the keys went nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    tryk();
    EXPECT_TRUE(affyret.empty());
    EXPECT_TRUE(Find<QAction>("mnuLuk")->isEnabled()); // closing changes nothing
    frm->close();

    Ret(true);
    Open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    tryk();
    for (const auto& g : genveje) {
        // Exactly one: operator[] yields 0 for an item that never fired, and a second count would
        // mean the key triggered it twice.
        EXPECT_EQ(affyret[g.punkt], 1) << g.punkt;
    }
    EXPECT_FALSE(Find<QAction>("mnuImport")->isEnabled()); // always off
    frm->close();
}

TEST_F(TfrmOversigtTest, ItsControlsAreMadeLateAndShowWhatTheModelRenderedBefore) {
    // Uses findChild directly because Find would make the very controls that must not exist yet.
    EXPECT_EQ(frm->findChild<QTableView*>(QStringLiteral("lwOversigt")), nullptr)
        << "today's calls are loaded at start, the controls wait for the first show";
    ASSERT_EQ(frm->Model().Antal(), 1);
    store.WriteInteger("Oversigt", "Kol 3", 77); // after start: the widths of the start stay
    // Meanwhile a call is recorded, as the meter hands it over, the list is sorted and a command set.
    const TOpkald opkald = frm->Model().RaekkeTilOpkald(frm->Model().Raekke(0), true);
    frm->Model().TilfoejRaekke(opkald);
    frm->Model().OpdaterStatistik(true);
    frm->Model().Sorter(kPrisKolonne);
    // The command is registered before any button or menu item exists, so the controls must pick
    // up its state when they are made. The returned subscription is held for the rest of the test.
    const Abonnement maaned = (*koersel)->SaetKommando(Kommando::Maanedsoversigt, [] {});

    frm->show();
    EXPECT_EQ(List()->model()->rowCount(), 2);
    EXPECT_EQ(Find<QLabel>("StatusBar1_2")->text(), QStringLiteral("Antal opkald: 2"));
    EXPECT_TRUE(Find<QAction>("mnuSorter5")->isChecked());
    EXPECT_TRUE(Find<QAction>("popSorter5")->isChecked());
    EXPECT_TRUE(Find<QAction>("mnuMaaned")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("btnMaaned")->isEnabled());
    // No command was set for the price comparison, so its item stays off, in contrast to the month
    // overview above.
    EXPECT_FALSE(Find<QAction>("mnuPrissammenligning")->isEnabled());
    // Neither the 77 written after start nor a plain 100 pixels: the 100 is converted to the
    // window's font units.
    EXPECT_EQ(List()->columnWidth(3), Dialogenheder(*frm).X(100)) << "the stored default in the font's units";
    EXPECT_TRUE(List()->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(frm->Model().AntalValgte(), 0);
}

TEST_F(TfrmOversigtTest, ClosingAfterThePriceComparisonSentTheUserHereReturnsThereOnce) {
    int comparisons = 0;
    // Stands in for the comparison window: it counts its calls and clears the return flag. Left
    // set, the flag would send the second close back here as well.
    const Abonnement sammenligning = (*koersel)->SaetKommando(Kommando::PrissammenligningFraOversigt, [&] {
        ++comparisons;
        frm->Model().SaetPrissammenligningsretur(false); // the comparison clears the flag when it is shown
    });
    Open();
    frm->Model().SaetPrissammenligningsretur(true);
    // With the flag set, closing runs the command and the window stays visible; the next close
    // finds the flag cleared and really closes.
    frm->close();
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(comparisons, 1);
    frm->close();
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(comparisons, 1);
}

TEST_F(TfrmOversigtTest, ThePriceComparisonReadsTheSelectedRowsAndTheirDuration) {
    // Works through the interface the price comparison uses, on a window that is never shown,
    // hence the false from ErAaben at the end.
    OpkaldsUdvalg& udvalg = *frm;
    Find<QRadioButton>("optMaaned")->setChecked(true);
    Find<QToolButton>("cmdIndlaes")->click();
    // With nothing selected the answer is "0" and not "00:00:00".
    EXPECT_EQ(udvalg.SamletVarighed(), "0");
    Select({1});
    EXPECT_EQ(udvalg.SamletVarighed(), "00:01:00");
    Select({0, 2});
    // Two calls of 60 seconds each.
    EXPECT_EQ(udvalg.SamletVarighed(), "00:02:00");
    const std::vector<ValgtOpkald> valgte = udvalg.ValgteOpkald();
    ASSERT_EQ(valgte.size(), 2u);
    // Dato is the whole day without the time of day: 36220.4 becomes 36220. The rows are in loaded
    // order, as nothing has been sorted.
    EXPECT_EQ(valgte[0].Dato, 36220);
    EXPECT_EQ(valgte[1].Dato, 36222);
    EXPECT_EQ(valgte[1].Klokken, "10:00");
    EXPECT_EQ(valgte[1].Sek, 60);
    EXPECT_FALSE(udvalg.ErAaben());
}

TEST_F(TfrmOversigtTest, CopiesAndPrintsTheSelectedRows) {
    Find<QRadioButton>("optMaaned")->setChecked(true);
    Find<QToolButton>("cmdIndlaes")->click();
    Select({0, 2});
    Find<QAction>("mnuKopier")->trigger();
    // Each of the six fields is followed by a tab, the price too, and each row ends in CR LF. The
    // user "Ib", which the printed page does show, is not in the copied text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("01-03-1999\tma\t10:00\tISP\t00:01:00\t9,50\t\r\n03-03-1999\ton\t10:00\tISP\t00:"
                             "01:00\t1,25\t\r\n"));

    // A click counts the selected rows; the page's summary shows that count.
    emit List()->clicked(List()->model()->index(0, 0));
    const QString before = Find<QLabel>("StatusBar1_0")->text();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.File("ud.pdf")));
    // Handing over a printer that already points at a PDF file avoids the print dialog, which has
    // its own test below.
    ASSERT_TRUE(frm->Udskriv(printer));
    const std::vector<std::uint8_t> pdf = test::ReadFile(dir.File("ud.pdf"));
    // Ensures there are bytes enough for the four-character signature read next.
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 4), "%PDF");
    // The page's text read back out of the PDF (poppler-utils, installed by scripts/setup.sh).
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext is missing; run scripts/setup.sh";
    QProcess proc;
    // "-layout" keeps a table row on one text line, which the patterns below rely on, and "-"
    // sends the text to standard output.
    proc.start(pdftotext,
               {QStringLiteral("-layout"), QString::fromStdString(dir.File("ud.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(proc.waitForFinished(20000));
    const QString text = QString::fromUtf8(proc.readAllStandardOutput());
    // The columns, however wide the reader spaces them.
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("01-03-1999 +ma +10:00 +ISP +00:01:00 +9,50 +Ib"))))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("03-03-1999 +on +10:00 +ISP +00:01:00 +1,25 +Ib"))))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Tele"))) << "only the selected rows are printed";
    // Every word lies on the page, the last column's heading too.
    QProcess bbox;
    bbox.start(pdftotext,
               {QStringLiteral("-bbox"), QString::fromStdString(dir.File("ud.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(bbox.waitForFinished(20000));
    const QString boxes = QString::fromUtf8(bbox.readAllStandardOutput());
    // The page width comes from the same output as the words' edges, so both are in the same unit
    // and can be compared directly.
    const QRegularExpressionMatch side =
        QRegularExpression(QStringLiteral("<page width=\"([0-9.]+)\"")).match(boxes);
    ASSERT_TRUE(side.hasMatch()) << boxes.toStdString();
    const double sidebredde = side.captured(1).toDouble();
    bool data = false;
    QRegularExpressionMatchIterator ord =
        QRegularExpression(
            QStringLiteral(
                "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"))
            .globalMatch(boxes);
    while (ord.hasNext()) {
        const QRegularExpressionMatch m = ord.next();
        // The second group is the word's right edge; the third, its text, names the offender in
        // the message.
        EXPECT_LE(m.captured(2).toDouble(), sidebredde) << m.captured(3).toStdString() << " beyond the page";
        data = data || m.captured(3) == QStringLiteral("Data");
    }
    // A heading that was dropped altogether would pass the width check, so "Data" must also have
    // been found.
    EXPECT_TRUE(data) << boxes.toStdString();
    // 9,50 and 1,25 make 10,75; with the unselected Tele call it would be 20,75.
    EXPECT_TRUE(text.contains(QStringLiteral("Samlet beløb: Kr. 10,75"))) << text.toStdString();
    EXPECT_EQ(Find<QLabel>("StatusBar1_0")->text(), before) << "the status text is put back";
    // Printing must leave no override cursor behind, or the application would go on showing it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TfrmOversigtTest, ThePrintCommandAsksForAPrinterThroughThePrintModule) {
    Find<QRadioButton>("optMaaned")->setChecked(true);
    Find<QToolButton>("cmdIndlaes")->click();
    const std::string pdf = dir.File("dialog.pdf");
    QString shown;
    // The trigger below does not return while the modal dialog is open, so the answer has to be
    // queued beforehand; the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, qApp, [&] {
        auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr) << "no print dialog";
        shown = QString::fromLatin1(dlg->metaObject()->className());
        // Accepted as chosen, past the dialog's own fields: into a PDF file.
        dlg->printer()->setOutputFileName(QString::fromStdString(pdf));
        dlg->done(QDialog::Accepted);
    });
    Find<QAction>("mnuUdskriv")->trigger();
    // The name is taken from the running object, so a class derived from QPrintDialog with its own
    // meta-object would give a different one.
    EXPECT_EQ(shown, QStringLiteral("QPrintDialog"));
    // front() is evaluated only when the check fails, and then there is at least one message to
    // show.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    const std::vector<std::uint8_t> bytes = test::ReadFile(pdf);
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "%PDF");
}

TEST_F(TfrmOversigtTest, AClickOnTheEmptyPartOfTheListRecountsAllRows) {
    Open();
    Find<QRadioButton>("optMaaned")->setChecked(true);
    Find<QToolButton>("cmdIndlaes")->click();
    ASSERT_EQ(List()->model()->rowCount(), 3);
    List()->resize(List()->width(), 400); // room below the rows
    Select({0, 1});
    // Selecting in code does not recount; this signal does, and brings the labels to two selected
    // calls so that the later return to three is visible.
    emit List()->clicked(List()->model()->index(1, 0));
    ASSERT_EQ(Find<QLabel>("StatusBar1_0")->text(), QStringLiteral("Udvalgte opkald"));
    ASSERT_EQ(Find<QLabel>("StatusBar1_2")->text(), QStringLiteral("Antal opkald: 2"));

    const QPoint tomt(5, List()->viewport()->height() - 5);
    // If the point hit a row, the click would select it and the test would check something else.
    ASSERT_FALSE(List()->indexAt(tomt).isValid());
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, tomt);
    // Lets queued events run before the selection and the labels are read.
    QApplication::processEvents();
    EXPECT_TRUE(List()->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(Find<QLabel>("StatusBar1_0")->text(), QStringLiteral("Alle opkald"));
    EXPECT_EQ(Find<QLabel>("StatusBar1_2")->text(), QStringLiteral("Antal opkald: 3"));
    frm->close();
}

// Alt+F is both "&Filer" and "&Funktioner": each press opens the next, and a letter typed in a menu so
// opened shows its item without running it ("t" is "&Tøm opkaldsoversigt" in "&Funktioner").
TEST_F(TfrmOversigtTest, ASharedMenuLetterOpensTheMenusInTurnAndRunsNothing) {
    Open();
    frm->activateWindow();
    QTRY_VERIFY(frm->isActiveWindow());
    bool toemt = false;
    QObject::connect(Find<QAction>("mnuToem"), &QAction::triggered, [&] { toemt = true; });
    QMenuBar* bar = frm->menuBar();
    std::vector<QString> aabnede;
    // A key goes to the open menu, as the keyboard's do.
    const auto modtager = [this]() -> QWidget* {
        QWidget* p = QApplication::activePopupWidget();
        return p != nullptr ? p : frm.get();
    };
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(modtager(), Qt::Key_F, Qt::AltModifier);
        // The previous menu is still visible right after the key, so the check below could be
        // satisfied by it; the pause gives the switch time to happen.
        QTest::qWait(50);
        QTRY_VERIFY(bar->activeAction() != nullptr && bar->activeAction()->menu()->isVisible());
        aabnede.push_back(bar->activeAction()->menu()->objectName());
    }
    EXPECT_EQ(aabnede, (std::vector<QString>{QStringLiteral("menuFiler"), QStringLiteral("menuFunktioner"),
                                             QStringLiteral("menuFiler")}));
    // The fourth press moves on from "menuFiler" to "menuFunktioner", the menu that holds the item
    // for "t".
    QTest::keyClick(modtager(), Qt::Key_F, Qt::AltModifier);
    QTest::qWait(50);
    QMenu* funktioner = Find<QMenu>("menuFunktioner");
    QTRY_VERIFY(funktioner->isVisible());
    QTest::keyClick(funktioner, Qt::Key_T);
    EXPECT_FALSE(toemt) << "a letter alone runs nothing in a menu opened by a shared letter";
    // The letter did arrive: it highlighted the item, so the false above is not due to a lost key.
    EXPECT_EQ(funktioner->activeAction(), Find<QAction>("mnuToem"));
    funktioner->hide();
    frm->close();
}

// With the default settings and font every column, "Data" the last, is in sight beside the selection
// panel without scrolling sideways, also when a long list has its vertical scroll bar.
TEST_F(TfrmOversigtTest, TheDefaultWidthShowsEveryColumn) {
    Find<QRadioButton>("optMaaned")->setChecked(true);
    Find<QToolButton>("cmdIndlaes")->click();
    frm->show(); // not placed on the screen, which is smaller than a desktop's
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
    QApplication::processEvents(); // the columns are fitted to their texts after the load
    // The selection panel takes its share of the window's width, so the measurement counts only
    // with the panel in place.
    ASSERT_FALSE(Find<QWidget>("panOpkaldsUdv")->isHidden());
    // Three rows need no vertical scroll bar, so its width is added to that of the columns, as if
    // a long list had taken that space from the viewport.
    int bredde = List()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, List());
    for (int k = 0; k < kOversigtKolonner; ++k) {
        bredde += List()->columnWidth(k);
    }
    EXPECT_LE(bredde, List()->viewport()->width()) << "the window is " << frm->width() << " wide";
}

} // namespace
} // namespace km::gui
