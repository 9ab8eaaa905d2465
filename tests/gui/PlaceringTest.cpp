// Where the windows land on a real X server with a window manager (gui.WindowsLandUnderAWindowManager
// runs these under Xvfb and openbox); elsewhere they skip.

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "ProgramRig.h"

namespace km::gui {
namespace {

class Placering : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X server with a window manager (gui.WindowsLandUnderAWindowManager)";
        }
    }
    // Shown and framed by the window manager; skips where none frames it.
    void Framet(QWidget& w) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w))
            << w.isVisible() << " " << w.geometry().x() << "," << w.geometry().y() << " " << w.width() << "x"
            << w.height();
        QTRY_VERIFY_WITH_TIMEOUT(w.frameGeometry() != w.geometry(), 15000);
        QTest::qWait(400); // the window's own second look at its frame
    }
    static QRect Fri(const QWidget& w) { return w.screen()->availableGeometry(); }
    rig::Program p;
};

TEST_F(Placering, TheOverviewAndTheConnectionsWindowHaveTheirTitleBarsOnTheScreen) {
    // The stored places that put the client area at the screen's corner.
    p.store.WriteInteger("Oversigt", "Venstre", 2);
    p.store.WriteInteger("Oversigt", "Top", 2);
    p.km->popFunktioner()->findChild<QAction*>(QStringLiteral("popOversigt"))->trigger();
    Framet(*p.oversigt);
    EXPECT_TRUE(Fri(*p.oversigt).contains(p.oversigt->frameGeometry()))
        << "frame at " << p.oversigt->frameGeometry().top() << "," << p.oversigt->frameGeometry().left();
    p.oversigt->close();

    p.tilslut->setGeometry(-200, -100, 400, 300);
    p.tilslut->Vis();
    Framet(*p.tilslut);
    EXPECT_TRUE(Fri(*p.tilslut).contains(p.tilslut->frameGeometry()));
    // Minimised and restored, it is on the screen again.
    p.tilslut->showMinimized();
    QTest::qWait(200);
    p.tilslut->Vis();
    Framet(*p.tilslut);
    EXPECT_TRUE(Fri(*p.tilslut).contains(p.tilslut->frameGeometry()));
}

TEST_F(Placering, ADialogCentresOnItsOpenerKeepsItsSizeAndGivesTheFocusBack) {
    p.tilslut->Vis();
    Framet(*p.tilslut);
    p.tilslut->move(300, 200); // room around it for the dialog
    QTRY_COMPARE_WITH_TIMEOUT(p.tilslut->frameGeometry().topLeft(), QPoint(300, 200), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), p.tilslut.get(), 3000);

    QSize foerste;
    QPoint midte;
    QTimer::singleShot(300, p.indstil.get(), [&] {
        foerste = p.indstil->size();
        midte = p.indstil->frameGeometry().center();
        QTest::keyClick(p.indstil.get(), Qt::Key_Escape);
    });
    p.indstil->VisModalt(IndstilAabner::Indstillinger);
    // On the opener's centre, or as near to it as the screen lets the dialog be.
    const QRect fri = Fri(*p.tilslut);
    QRect ventet(QPoint(), p.indstil->frameGeometry().size());
    ventet.moveCenter(p.tilslut->frameGeometry().center());
    ventet.moveLeft(
        std::clamp(ventet.left(), fri.left(), std::max(fri.left(), fri.right() + 1 - ventet.width())));
    ventet.moveTop(
        std::clamp(ventet.top(), fri.top(), std::max(fri.top(), fri.bottom() + 1 - ventet.height())));
    EXPECT_LE((midte - ventet.center()).manhattanLength(), 40)
        << "centred on the connections window, not on the strip: " << midte.x() << "," << midte.y() << " "
        << p.tilslut->frameGeometry().center().x() << "," << p.tilslut->frameGeometry().center().y() << " "
        << foerste.width() << "x" << foerste.height() << " strip " << p.km->frameGeometry().center().x()
        << "," << p.km->frameGeometry().center().y();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), p.tilslut.get(), 3000);

    QSize anden;
    QTimer::singleShot(300, p.indstil.get(), [&] {
        anden = p.indstil->size();
        QTest::keyClick(p.indstil.get(), Qt::Key_Escape);
    });
    p.indstil->VisModalt(IndstilAabner::Indstillinger);
    EXPECT_EQ(anden, foerste) << "the size it had the last time";
}

TEST_F(Placering, ADialogOpenedFromTheStripCentresOnTheScreen) {
    p.km->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.km.get()));
    p.km->activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), p.km.get(), 3000);
    QPoint midte;
    QTimer::singleShot(300, p.indstil.get(), [&] {
        midte = p.indstil->frameGeometry().center();
        QTest::keyClick(p.indstil.get(), Qt::Key_Escape);
    });
    p.indstil->VisModalt(IndstilAabner::Indstillinger);
    EXPECT_LE((midte - Fri(*p.km).center()).manhattanLength(), 40);
    EXPECT_TRUE(Fri(*p.km).contains(QRect(midte, QSize(1, 1))));
}

// The window manager's own word on a window: the states it keeps in its _NET_WM_STATE. Asked of the native
// window it has now (QWidget::winId keeps the first one's id after new flags made it again).
QString WmState(const QWidget& w) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w.windowHandle()->winId()),
                                          QStringLiteral("_NET_WM_STATE")});
    return xprop.waitForFinished(3000) ? QString::fromLocal8Bit(xprop.readAllStandardOutput()) : QString();
}

TEST_F(Placering, TheStripGivenATitleBarAndKeptOnTopInOneGoIsKeptOnTop) {
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty()) {
        GTEST_SKIP() << "xprop is not installed (scripts/setup.sh installs x11-utils)";
    }
    p.km->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.km.get()));
    QTest::qWait(200);
    ASSERT_FALSE(WmState(*p.km).contains(QLatin1String("_NET_WM_STATE_ABOVE")))
        << WmState(*p.km).toStdString();
    QTimer::singleShot(300, p.indstil.get(), [&] {
        p.indstil->findChild<QCheckBox*>(QStringLiteral("chkTopvindue"))->click();
        p.indstil->findChild<QCheckBox*>(QStringLiteral("chkTitel"))->click();
        QTest::mouseClick(p.indstil->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    ASSERT_TRUE(p.indstil->VisModalt(IndstilAabner::Indstillinger));
    ASSERT_TRUE(p.store.ReadBool("Start", "Topvindue", false));
    ASSERT_TRUE(p.store.ReadBool("Start", "Titel", false));

    Framet(*p.km);
    // Long enough for a late word of the window manager to take the state away again.
    QTest::qWait(600);
    EXPECT_TRUE(p.km->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(WmState(*p.km).contains(QLatin1String("_NET_WM_STATE_ABOVE")))
        << WmState(*p.km).toStdString();
}

} // namespace
} // namespace km::gui
