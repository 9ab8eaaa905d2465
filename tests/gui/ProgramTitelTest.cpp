#include <gtest/gtest.h>

#include <QGuiApplication>

#include "gui/ProgramTitel.h"
#include "gui/TrayIcon.h"

using namespace km;

// The running call's time and amount become the program's title; the desktop must not append it to
// every window's caption, so Qt's display name stays untouched.
TEST(Programtitel, FeedsTheTrayTipAndNotTheDisplayName) {
    const QString foer = QGuiApplication::applicationDisplayName();
    gui::SaetProgramtitel(QStringLiteral("00:00:10/0,14"));
    EXPECT_EQ(gui::Programtitel(), QStringLiteral("00:00:10/0,14"));
    TTrayIcon tray(nullptr, false, nullptr);
    EXPECT_EQ(tray.Tip(), QStringLiteral("00:00:10/0,14"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), foer);

    gui::SaetProgramtitel(QString());
    EXPECT_EQ(gui::Programtitel(), QStringLiteral("Tarnvig's Kaldometer"));
}
