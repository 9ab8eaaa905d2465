// No text of any window is wider or taller than the room its control gives it: every window and every page
// of every dialog as the user opens it, with calls, connections and run-log rows in the lists. The table runs
// once at the desktop's dots per inch and once more at 144 (gui.ClippedAt144Dpi), each time in Danish and
// in English.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QVBoxLayout>

#include "Klipning.h"
#include "ProgramRig.h"
#include "TestConfig.h"
#include "app/Adgang.h"
#include "app/ProgLog.h"
#include "app/UiInvoker.h"
#include "common/Tekst.h"
#include "gui/IndtastBoks.h"
#include "gui/TakstVinduer.h"
#include "gui/TfrmID.h"
#include "gui/TfrmIndstillinger.h"
#include "gui/TfrmKM.h"
#include "gui/TfrmKonvertering.h"
#include "gui/TfrmMaaneder.h"
#include "gui/TfrmOversigt.h"
#include "gui/TfrmPrissammenligning.h"
#include "gui/TfrmRedOpkald.h"
#include "gui/TfrmTakstWizard.h"
#include "gui/TfrmTilslut.h"
#include "platform/sim/SimEntryDialog.h"
#include "platform/sim/SimModemNetwork.h"
#include "settings/MemoryRegistry.h"
#include "support/CallRecordBytes.h"
#include "support/FakeAutostart.h"
#include "support/FakePasswordHasher.h"
#include "support/FakeSecretStore.h"
#include "support/Fakes.h"
#include "support/PlainDurableFiles.h"
#include "support/RecordingSound.h"
#include "support/TempDir.h"
#include "tariffs/Takstfil.h"

namespace km::gui {
namespace {

using rig::Program;

using Maal = std::function<void(QWidget&)>;

// Opens one window as the user would and hands it, shown, to maal; a modal one is measured from inside
// its own loop and then closed.
struct Vindue {
    const char* navn;
    std::function<void(Program&, const Maal&)> aabn;
};

void Modalt(QWidget& w, const Maal& maal) {
    QTimer::singleShot(0, &w, [&w, maal] {
        maal(w);
        if (auto* d = qobject_cast<QDialog*>(&w)) {
            d->reject();
        }
    });
}

void Vis(QWidget& w, const Maal& maal) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    maal(w);
    w.close();
}

// Every kind the wizard's user list offers, each on every page as that kind lays the pages out (from the
// second page on, as the user gets there).
void HverOrdning(QWidget& w, const Maal& maal) {
    auto* bruger = w.findChild<QComboBox*>(QStringLiteral("cmbBruger"));
    auto* naeste = w.findChild<QPushButton*>(QStringLiteral("cmdNaeste"));
    auto* tilbage = w.findChild<QPushButton*>(QStringLiteral("cmdTilbage"));
    ASSERT_NE(bruger, nullptr);
    ASSERT_NE(naeste, nullptr);
    ASSERT_NE(tilbage, nullptr);
    for (int i = 0; i < bruger->count(); ++i) {
        bruger->setCurrentIndex(i);
        emit bruger->activated(i);
        naeste->click();
        maal(w);
        tilbage->click();
    }
}

const Vindue kVinduer[] = {
    {"TfrmKM", [](Program& p, const Maal& m) { Vis(*p.km, m); }},
    {"TfrmTilslut",
     [](Program& p, const Maal& m) {
         p.tilslut->Vis();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(p.tilslut.get()));
         m(*p.tilslut);
         p.tilslut->close();
     }},
    {"TfrmOversigt",
     [](Program& p, const Maal& m) {
         p.km->popFunktioner()->findChild<QAction*>(QStringLiteral("popOversigt"))->trigger();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(p.oversigt.get()));
         m(*p.oversigt);
         p.oversigt->close();
     }},
    {"TfrmMaaneder",
     [](Program& p, const Maal& m) {
         Modalt(*p.maaneder, m);
         p.maaneder->VisMaanedsoversigt();
     }},
    {"TfrmTakstWizard",
     [](Program& p, const Maal& m) {
         TfrmTakstWizard& w = p.takst->Wizard();
         Modalt(w, [m](QWidget& v) { HverOrdning(v, m); });
         w.VisModalt();
     }},
    {"TfrmPrissammenligning",
     [](Program& p, const Maal& m) {
         TfrmPrissammenligning& w = p.takst->Prissammenligning();
         Modalt(w, m);
         w.VisModalt();
     }},
    {"TfrmIndstillinger",
     [](Program& p, const Maal& m) {
         Modalt(*p.indstil, m);
         p.indstil->VisModalt(IndstilAabner::Brugere);
     }},
    {"TfrmID",
     [](Program& p, const Maal& m) {
         TfrmID id(30, p.km.get());
         Vis(id, m);
     }},
    {"TfrmRedOpkald",
     [](Program& p, const Maal& m) {
         OpkaldFelter f;
         f.Forbindelse = "Internetudbyder med langt navn";
         f.Bruger = "Ikke-identificeret";
         f.Note = "En note på tyve tegn";
         TfrmRedOpkald red(QStringLiteral("Rediger opkald").toStdString(), f, {f.Forbindelse}, {f.Bruger},
                           p.oversigt.get());
         Vis(red, m);
     }},
    {"TfrmKonvertering",
     [](Program& p, const Maal& m) {
         QTimer::singleShot(0, [m] {
             auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
             ASSERT_NE(d, nullptr);
             m(*d);
             d->reject();
         });
         ImporterLogfilerDialog(
             p.files, p.dialogs, false, p.dir.path.string() + "/", [] {}, [] {}, nullptr);
     }},
    {"SimEntryDialog",
     [](Program& p, const Maal& m) {
         platform::sim::SimEntryFields f;
         f.name = "Internetudbyder med langt navn";
         f.number = "09012345";
         f.user = "bruger";
         platform::sim::SimEntryDialog d(f, false, p.tilslut.get());
         Vis(d, m);
     }},
    {"IndtastBoks",
     [](Program& p, const Maal& m) {
         QTimer::singleShot(0, [m] {
             QWidget* boks = QApplication::activeModalWidget();
             ASSERT_NE(boks, nullptr);
             m(*boks);
             QTest::keyClick(boks, Qt::Key_Escape);
         });
         // The settings dialog's own texts and its longest prompt, so that the English pass measures English.
         const auto knap = [](const char* t) {
             return QCoreApplication::translate("km::gui::TfrmIndstillinger", t);
         };
         const auto kerne = [](const char* t) { return QString::fromStdString(Tr("Bruger", t)); };
         QString navn;
         IndtastBoks(kerne("Ny bruger"), kerne("Indtast brugernavn (max. 32 tegn):"), knap("OK"), false, navn,
                     knap("Annuller"), p.km.get());
     }},
};

class Clipped : public ::testing::TestWithParam<Vindue> {};

TEST_P(Clipped, NoTextIsWiderOrTallerThanItsControl) {
    Program p;
    QStringList klippet;
    bool maalt = false;
    GetParam().aabn(p, [&](QWidget& w) {
        maalt = true;
        for (const QString& k : test::KlippedeTeksterPaaAlleSider(w)) {
            if (!klippet.contains(k)) {
                klippet << k;
            }
        }
    });
    ASSERT_TRUE(maalt) << "the window did not open";
    EXPECT_TRUE(klippet.isEmpty()) << klippet.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Vinduer, Clipped, ::testing::ValuesIn(kVinduer),
                         [](const ::testing::TestParamInfo<Vindue>& i) { return std::string(i.param.navn); });

// The same windows in English, core's texts and the windows' own: the English must fit as the Danish does.
// With KALDOMETER_SKAERMBILLEDER naming a folder, every page measured is saved there too, as
// <window>-<n>.png (gui.EnglishScreenshots).
class ClippedInEnglish : public ::testing::TestWithParam<Vindue> {
protected:
    void SetUp() override {
        ASSERT_TRUE(engelsk_.load(QStringLiteral("kaldometer_en"),
                                  QStringLiteral(KALDOMETER_BINARY_DIR "/translations")));
        ASSERT_TRUE(QCoreApplication::installTranslator(&engelsk_));
        VaelgSprog(Sprog::Engelsk);
        // Both halves of the catalogue answer in English, or the measuring below would be the Danish again.
        ASSERT_EQ(QCoreApplication::translate("QtDialogs", "&Nej"), QStringLiteral("&No"));
        ASSERT_EQ(Tr("PppFejl", "Modemet lagde på."), "The modem hung up.");
    }
    void TearDown() override {
        VaelgSprog(Sprog::Dansk);
        QCoreApplication::removeTranslator(&engelsk_);
    }

private:
    QTranslator engelsk_;
};

TEST_P(ClippedInEnglish, NoTextIsWiderOrTallerThanItsControl) {
    const QString mappe = qEnvironmentVariable("KALDOMETER_SKAERMBILLEDER");
    if (!mappe.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(mappe));
    }
    Program p;
    QStringList klippet;
    int billeder = 0;
    bool maalt = false;
    GetParam().aabn(p, [&](QWidget& w) {
        maalt = true;
        const auto gem = [&] {
            if (!mappe.isEmpty()) {
                const QString fil = QStringLiteral("%1/%2-%3.png")
                                        .arg(mappe, QString::fromLatin1(GetParam().navn))
                                        .arg(++billeder, 2, 10, QLatin1Char('0'));
                EXPECT_TRUE(w.grab().save(fil)) << fil.toStdString();
            }
        };
        for (const QString& k : test::KlippedeTeksterPaaAlleSider(w, gem)) {
            if (!klippet.contains(k)) {
                klippet << k;
            }
        }
    });
    ASSERT_TRUE(maalt) << "the window did not open";
    EXPECT_TRUE(klippet.isEmpty()) << klippet.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Vinduer, ClippedInEnglish, ::testing::ValuesIn(kVinduer),
                         [](const ::testing::TestParamInfo<Vindue>& i) { return std::string(i.param.navn); });

// The letter a text's "&" marks, in lower case; none for a text without one.
QChar Bogstav(const QString& t) {
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (t[i] == u'&') {
            if (t[i + 1] != u'&') {
                return t[i + 1].toLower();
            }
            ++i;
        }
    }
    return {};
}

// "where: text, text" for every letter two of the texts share.
QStringList Delte(const QString& hvor, const QStringList& tekster) {
    QMap<QChar, QStringList> af;
    for (const QString& t : tekster) {
        if (const QChar b = Bogstav(t); !b.isNull()) {
            af[b] << t;
        }
    }
    QStringList fund;
    for (const QStringList& samme : af) {
        if (samme.size() > 1) {
            fund << hvor + QStringLiteral(": ") + samme.join(QStringLiteral(", "));
        }
    }
    return fund;
}

// The letters a shown page shares between its buttons, labels of a field, group titles and the menu
// bar's titles (those may share among themselves: DelteBogstaver opens them in turn), and between the
// items of each menu. Items named after a program or a connection carry the user's own letters.
QStringList DelteBogstaverPaaSiden(QWidget& w) {
    QStringList side;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&w) || qobject_cast<QToolBar*>(c->parentWidget()) != nullptr) {
            continue;
        }
        if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            side << b->text();
        } else if (auto* l = qobject_cast<QLabel*>(c); l != nullptr && l->buddy() != nullptr) {
            side << l->text();
        } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
            side << g->title();
        }
    }
    QStringList fund;
    if (auto* mw = qobject_cast<QMainWindow*>(&w); mw != nullptr && mw->menuWidget() != nullptr) {
        QList<QChar> titler;
        for (const QAction* a : mw->menuBar()->actions()) {
            if (const QChar b = Bogstav(a->text()); !b.isNull() && !titler.contains(b)) {
                titler << b;
                side << a->text();
            }
        }
    }
    fund << Delte(w.objectName(), side);
    static const QRegularExpression brugerens(QStringLiteral("^(pop|popF|mnuProgram)[0-9]+$"));
    for (QMenu* m : w.findChildren<QMenu*>()) {
        QStringList punkter;
        for (const QAction* a : m->actions()) {
            if (a->isVisible() && !a->isSeparator() && !brugerens.match(a->objectName()).hasMatch()) {
                punkter << a->text();
            }
        }
        fund << Delte(w.objectName() + QLatin1Char('/') + m->objectName(), punkter);
    }
    return fund;
}

// In English as in Danish, Alt and a letter reach one control of a page and one item of a menu.
class LettersInEnglish : public ClippedInEnglish {};

TEST_P(LettersInEnglish, NoTwoControlsOfAPageOrItemsOfAMenuShareALetter) {
    Program p;
    QStringList delte;
    bool set = false;
    GetParam().aabn(p, [&](QWidget& w) {
        set = true;
        const auto tjek = [&] {
            for (const QString& d : DelteBogstaverPaaSiden(w)) {
                if (!delte.contains(d)) {
                    delte << d;
                }
            }
        };
        (void)test::KlippedeTeksterPaaAlleSider(w, tjek);
    });
    ASSERT_TRUE(set) << "the window did not open";
    EXPECT_TRUE(delte.isEmpty()) << delte.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Vinduer, LettersInEnglish, ::testing::ValuesIn(kVinduer),
                         [](const ::testing::TestParamInfo<Vindue>& i) { return std::string(i.param.navn); });

// On a real X server (gui.WindowsFitTheScreenAtScale15UnderAWindowManager: 1024x768 at scale 1.5) every
// window's frame, title bar and edges, lies on the screen's free area once the window manager framed it.
class FitsTheScreen : public ::testing::TestWithParam<Vindue> {};

TEST_P(FitsTheScreen, EveryWindowsFrameLiesOnTheScreensFreeArea) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X server with a window manager";
    }
    Program p;
    QStringList udenfor;
    QList<const QWidget*> framet;
    GetParam().aabn(p, [&](QWidget& w) {
        if (!framet.contains(&w)) {
            framet << &w;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            if (!w.windowFlags().testFlag(Qt::FramelessWindowHint)) {
                ASSERT_TRUE(QTest::qWaitFor([&w] { return w.frameGeometry() != w.geometry(); }, 15000))
                    << "no window manager framed it";
            }
            QTest::qWait(400); // the window's own second look at its frame
        }
        const QRect fri = w.screen()->availableGeometry();
        const QRect r = w.frameGeometry();
        if (!fri.contains(r)) {
            udenfor << QStringLiteral("%1: frame %2,%3 %4x%5 on %6x%7")
                           .arg(w.objectName())
                           .arg(r.x())
                           .arg(r.y())
                           .arg(r.width())
                           .arg(r.height())
                           .arg(fri.width())
                           .arg(fri.height());
        }
    });
    ASSERT_FALSE(framet.isEmpty()) << "the window did not open";
    EXPECT_TRUE(udenfor.isEmpty()) << udenfor.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Vinduer, FitsTheScreen, ::testing::ValuesIn(kVinduer),
                         [](const ::testing::TestParamInfo<Vindue>& i) { return std::string(i.param.navn); });

// The measure itself: each kind of control once too small for its text and once roomy enough.
TEST(ClippedMeasure, FindsEachKindOfTextWithoutRoomAndNothingElse) {
    const QString tekst = QStringLiteral("Indlæs standardordninger");
    for (const bool trang : {true, false}) {
        QWidget w;
        auto* lag = new QVBoxLayout(&w);
        auto* l = new QLabel(tekst);
        auto* ombrudt = new QLabel(tekst + QStringLiteral(" og flere ord der skal brydes"));
        ombrudt->setWordWrap(true);
        auto* k = new QPushButton(QStringLiteral("&") + tekst);
        auto* c = new QCheckBox(tekst);
        auto* r = new QRadioButton(tekst);
        auto* g = new QGroupBox(tekst);
        new QVBoxLayout(g);
        auto* faner = new QTabBar;
        faner->setUsesScrollButtons(true);
        for (const char* t : {"Generelt", "Forbindelser", "Brugere", "Sikkerhedskopi", "Lyd"}) {
            faner->addTab(QString::fromLatin1(t));
        }
        auto* tabel = new QTableWidget(1, 1);
        tabel->setHorizontalHeaderLabels({tekst});
        tabel->setItem(0, 0, new QTableWidgetItem(tekst));
        for (QWidget* x : std::initializer_list<QWidget*>{l, ombrudt, k, c, r, g, faner, tabel}) {
            lag->addWidget(x);
        }
        const int bredde = trang ? 60 : 1200;
        for (QWidget* x : std::initializer_list<QWidget*>{l, ombrudt, k, c, r, g, faner}) {
            x->setFixedWidth(bredde);
        }
        ombrudt->setFixedHeight(trang ? 10 : 200);
        tabel->setFixedSize(trang ? 100 : 1200, 200);
        tabel->setColumnWidth(0, trang ? 40 : 800);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        const QStringList fund = test::KlippedeTekster(w);
        if (!trang) {
            EXPECT_TRUE(fund.isEmpty()) << fund.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        const QString alt = fund.join(QLatin1Char('\n'));
        for (const char* klasse : {"QLabel", "QPushButton", "QCheckBox", "QRadioButton", "QGroupBox",
                                   "QTabBar", "QHeaderView", "cell 0,0"}) {
            EXPECT_EQ(alt.count(QString::fromLatin1(klasse)) > 0, true) << klasse << "\n"
                                                                        << alt.toStdString();
        }
        EXPECT_GE(fund.filter(QStringLiteral("QWidget/QLabel")).size(), 2) << "both labels";
    }
}

} // namespace
} // namespace km::gui
