/*
 * Checks when the tray icon is present, what becomes of the window it belongs to, and which
 * signals clicks on it give. A test that passes the constructor's flag states itself whether there
 * is a notification area; the others leave that to the desktop. Together the checks give one rule:
 * with an area there, the icon is present while it is active and either a separate icon is wanted
 * or the window is minimised.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "gui/ProgramIkon.h"
#include "gui/TrayIcon.h"

namespace km {
namespace {

TEST(TTrayIcon, WithoutANotificationAreaNothingShowsAndTheWindowStays) {
    QWidget window;
    window.show();
    TTrayIcon tray(&window, false, nullptr);
    QSignalSpy minimized(&tray, &TTrayIcon::OnMinimize);
    tray.SetActive(true);
    tray.SetSeparateIcon(true);
    tray.SetHint(QStringLiteral("Kaldometer"));
    EXPECT_FALSE(tray.IconPresent());
    EXPECT_FALSE(tray.SystemTrayIcon()->isVisible());

    tray.MinimizeApplication();
    // Minimised is a state kept apart from the window's visibility: without an icon it is still
    // set, and signalled once.
    EXPECT_TRUE(tray.Minimized());
    EXPECT_EQ(minimized.count(), 1);
    // No icon to come back from: the window is not hidden.
    EXPECT_TRUE(window.isVisible());
    tray.RestoreApplication();
    EXPECT_FALSE(tray.Minimized());
    EXPECT_FALSE(tray.IconPresent());
}

TEST(TTrayIcon, AsTheDesktopReportsItDoesNotCrash) {
    QWidget window;
    auto tray = std::make_unique<TTrayIcon>(&window);
    tray->SetActive(true);
    tray->SetSeparateIcon(true);
    // Compared with what the desktop reports and not with a fixed value, so it holds on machines
    // with and without a notification area.
    EXPECT_EQ(tray->IconPresent(), tray->ShellSupported());
    tray.reset();
}

// Off (as by default), nothing of the notification area is made or asked at start or later.
TEST(TTrayIcon, OffItMakesNoIcon) {
    QWidget window;
    window.show();
    TTrayIcon tray(&window);
    tray.SetActive(false);
    tray.SetSeparateIcon(true);
    tray.SetHint(QStringLiteral("Kaldometer"));
    tray.MinimizeApplication();
    tray.RestoreApplication();
    EXPECT_FALSE(tray.IconPresent());
    EXPECT_EQ(tray.findChild<QSystemTrayIcon*>(), nullptr);
}

class TTrayIconShown : public ::testing::Test {
protected:
    // Declared before the tray icon, which takes its address, and therefore destroyed after it.
    QWidget window;
    TTrayIcon tray{&window, true, nullptr};
    void SetUp() override { window.show(); }
};

// Minimising comes before SetActive, so activation has to look at the state already reached.
// Restoring then removes one of two reasons for the icon, and the separate icon keeps it.
TEST_F(TTrayIconShown, ActiveWhileMinimisedWithSeparateIconShowsTheIcon) {
    tray.SetSeparateIcon(true);
    EXPECT_FALSE(tray.IconPresent()); // not active yet
    tray.MinimizeApplication();
    tray.SetActive(true);
    EXPECT_TRUE(tray.IconPresent());
    tray.RestoreApplication();
    EXPECT_TRUE(tray.IconPresent()); // a separate icon stays
    EXPECT_TRUE(window.isVisible());
    tray.SetActive(false);
    EXPECT_FALSE(tray.IconPresent());
}

TEST_F(TTrayIconShown, WithoutSeparateIconTheIconStandsInForTheWindowWhileMinimised) {
    QSignalSpy restored(&tray, &TTrayIcon::OnRestore);
    tray.SetActive(true);
    EXPECT_FALSE(tray.IconPresent());

    tray.MinimizeApplication();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isMinimized()) << "only hidden: shown again, it comes back whole at the first click";
    EXPECT_TRUE(tray.IconPresent());
    EXPECT_TRUE(tray.SystemTrayIcon()->isVisible());

    tray.RestoreApplication();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(tray.IconPresent());
    EXPECT_EQ(restored.count(), 1);

    // Turning SeparateIcon on and off again while shown.
    tray.SetSeparateIcon(true);
    EXPECT_TRUE(tray.IconPresent());
    tray.SetSeparateIcon(false);
    EXPECT_FALSE(tray.IconPresent());
}

TEST_F(TTrayIconShown, TheShownIconIsTheProgramsOwnOrTheApplicationsIcon) {
    tray.SetActive(true);
    tray.MinimizeApplication();
    ASSERT_TRUE(tray.IconPresent());
    // A fixed size and a pixel ratio of 1.0 give images that can be compared pixel by pixel,
    // whatever the screen's scale.
    const QImage shown = tray.SystemTrayIcon()->icon().pixmap(QSize(48, 48), 1.0).toImage();
    EXPECT_EQ(shown, gui::ProgramIkon().pixmap(QSize(48, 48), 1.0).toImage());
    EXPECT_NE(shown.pixel(24, 4), 0u); // the tile, not a transparent image

    // An icon the application sets is the one a new tray icon shows.
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QApplication::setWindowIcon(QIcon(red));
    TTrayIcon other(&window, true, nullptr);
    // Put back at once, so that later tests do not inherit the red icon. As red still shows below,
    // the icon is taken when the tray object is made, not when it is activated.
    QApplication::setWindowIcon(QIcon());
    other.SetActive(true);
    other.SetSeparateIcon(true);
    ASSERT_TRUE(other.IconPresent());
    EXPECT_EQ(other.SystemTrayIcon()->icon().pixmap(QSize(16, 16), 1.0).toImage().pixel(8, 8),
              QColor(Qt::red).rgb());
}

TEST_F(TTrayIconShown, TheWindowsOwnMinimiseIsFollowed) {
    tray.SetActive(true);
    window.setWindowState(Qt::WindowMinimized);
    // The window's change of state may arrive by events, so the check is repeated while events
    // run.
    QTRY_VERIFY(tray.Minimized());
    EXPECT_TRUE(tray.IconPresent());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(TTrayIconShown, TipIsTheHintCutTo63CharactersOrNone) {
    // Against the limit of 63, Tip() and the tool tip get the first 63 characters, while Hint()
    // keeps all 100.
    const QString hundred(100, u'x');
    tray.SetActive(true);
    tray.SetSeparateIcon(true);
    tray.SetHint(hundred);
    EXPECT_EQ(tray.Tip(), hundred.left(63));
    EXPECT_EQ(tray.SystemTrayIcon()->toolTip(), hundred.left(63));
    EXPECT_EQ(tray.Hint(), hundred);
    tray.SetHint(QString());
    EXPECT_TRUE(tray.Tip().isEmpty());
    EXPECT_TRUE(tray.SystemTrayIcon()->toolTip().isEmpty());
}

TEST_F(TTrayIconShown, ClicksBecomeEventsAndARightClickOpensTheMenu) {
    QMenu menu;
    menu.addAction(QStringLiteral("&Afslut"));
    tray.SetPopupMenu(&menu);
    tray.SetActive(true);
    QSignalSpy clicks(&tray, &TTrayIcon::OnClick);
    QSignalSpy doubles(&tray, &TTrayIcon::OnDblClick);
    QSignalSpy rights(&tray, &TTrayIcon::OnRightClick);

    // Emitting Qt's signal by hand stands for the user's click on the icon.
    emit tray.SystemTrayIcon()->activated(QSystemTrayIcon::Trigger);
    emit tray.SystemTrayIcon()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(doubles.count(), 1);

    // Window visible and no separate icon: the window has its own menu, the icon opens none.
    emit tray.SystemTrayIcon()->activated(QSystemTrayIcon::Context);
    EXPECT_FALSE(menu.isVisible());
    ASSERT_EQ(rights.count(), 1);
    EXPECT_EQ(rights[0][0].value<Qt::MouseButton>(), Qt::RightButton);

    // Now the menu opens although the window is still visible. The right click is signalled both
    // times, menu or not, hence the count of 2.
    tray.SetSeparateIcon(true);
    emit tray.SystemTrayIcon()->activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(rights.count(), 2);
    menu.close();
}

} // namespace
} // namespace km
