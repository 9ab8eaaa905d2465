/*
 * Drives the identification dialog as a user would and checks its layout, its masked field, its
 * buttons and its countdown. Two tests make a TfrmID directly and inspect its child widgets by
 * name. The other two go through IdentifikationsDialog, whose AskCode blocks in a modal loop, so
 * they queue their key presses and clicks with WhenShown before the call. AskCode gives the typed
 * text on OK and nothing on Cancel or Escape.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/Dialogenheder.h"
#include "gui/KmBilleder.h"
#include "gui/TfrmID.h"

namespace km::gui {
namespace {

// Runs `act` on the identification dialog once it is shown modally.
void WhenShown(std::function<void(TfrmID&)> act) {
    // A zero timer does not fire until an event loop runs, here the one inside the modal dialog.
    // So WhenShown must be called before AskCode, and each call serves one dialog. The action is
    // copied into the lambda because the caller's argument is gone by the time it runs.
    QTimer::singleShot(0, [act] {
        auto* dlg = qobject_cast<TfrmID*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        act(*dlg);
    });
}

TEST(TfrmID, LayoutNamesAndMaskedCode) {
    TfrmID dlg(25);
    EXPECT_EQ(dlg.windowTitle(), "Identifikation");
    // The designed pixels in the units of the dialog's font, so the texts keep their room.
    const Dialogenheder du(dlg);
    EXPECT_EQ(dlg.width(), du.X(294));
    EXPECT_GE(dlg.height(), du.Y(139));
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
    auto* besked = dlg.findChild<QLabel*>("lblBesked");
    ASSERT_NE(besked, nullptr);
    EXPECT_EQ(besked->text(),
              "Adgangskoden identificerer dig overfor Kaldometer. Dialogboksen lukker efter 25 sekunder.");
    EXPECT_TRUE(besked->wordWrap());
    EXPECT_EQ(besked->pos(), QPoint(du.X(40), du.Y(8)));
    EXPECT_EQ(besked->width(), du.X(241));
    EXPECT_GE(besked->height(), besked->heightForWidth(besked->width())) << "the whole message shows";
    auto* img = dlg.findChild<QLabel*>("imgBruger");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->geometry(), QRect(du.X(16), du.Y(12), 16, 16));
    // The user picture of the status window's small images, not a theme icon that may be missing.
    EXPECT_TRUE(img->pixmap().toImage() == SmaaBillede(10).toImage());
    auto* kode = dlg.findChild<QLineEdit*>("txtKode");
    ASSERT_NE(kode, nullptr);
    EXPECT_EQ(kode->echoMode(), QLineEdit::Password);
    EXPECT_EQ(kode->x(), du.X(16));
    EXPECT_GE(kode->y(), du.Y(72));
    EXPECT_EQ(kode->size(), du.Str(265, 21));
    dlg.show(); // the style sheet that picks "*" applies once polished
    QTest::keyClicks(kode, "abc");
    EXPECT_EQ(kode->displayText(), "***");
    EXPECT_EQ(dlg.Kode(), "abc");
    auto* ok = dlg.findChild<QPushButton*>("cmdOK");
    auto* annuller = dlg.findChild<QPushButton*>("cmdAnnuller");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(annuller, nullptr);
    EXPECT_EQ(ok->text(), "&OK");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(annuller->text(), "Annuller");
    EXPECT_EQ(ok->x(), du.X(120));
    EXPECT_EQ(ok->size(), du.Str(75, 25));
    // The field may stand lower than designed when the message needs more lines, so the button is
    // measured from the field: the designed distance is 104 - 72 = 32 units.
    EXPECT_EQ(ok->y() - kode->y(), du.Y(104) - du.Y(72));
    EXPECT_EQ(annuller->geometry(), QRect(du.X(208), ok->y(), du.X(75), du.Y(25)));
    auto* timer = dlg.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 25000);
}

TEST(TfrmID, OkGivesTheTypedCodeAndEnterPressesOk) {
    IdentifikationsDialog prompt;
    WhenShown([](TfrmID& dlg) {
        QTest::keyClicks(dlg.findChild<QLineEdit*>("txtKode"), "Hemmelig æ");
        dlg.findChild<QPushButton*>("cmdOK")->click();
    });
    EXPECT_EQ(prompt.AskCode(10), std::optional<std::string>("Hemmelig æ"));

    WhenShown([](TfrmID& dlg) {
        auto* kode = dlg.findChild<QLineEdit*>("txtKode");
        QTest::keyClicks(kode, "abc");
        QTest::keyClick(kode, Qt::Key_Return);
    });
    EXPECT_EQ(prompt.AskCode(10), std::optional<std::string>("abc"));

    // OK on an empty field is still an answer: an empty string, which the caller can tell from the
    // nullopt of a cancelled dialog.
    WhenShown([](TfrmID& dlg) { dlg.findChild<QPushButton*>("cmdOK")->click(); });
    EXPECT_EQ(prompt.AskCode(10), std::optional<std::string>(""));
}

TEST(TfrmID, CancelAndEscapeGiveNothing) {
    IdentifikationsDialog prompt;
    WhenShown([](TfrmID& dlg) {
        QTest::keyClicks(dlg.findChild<QLineEdit*>("txtKode"), "abc");
        dlg.findChild<QPushButton*>("cmdAnnuller")->click();
    });
    EXPECT_EQ(prompt.AskCode(10), std::nullopt);
    WhenShown([](TfrmID& dlg) { QTest::keyClick(dlg.findChild<QLineEdit*>("txtKode"), Qt::Key_Escape); });
    EXPECT_EQ(prompt.AskCode(10), std::nullopt);
}

TEST(TfrmID, CountdownClosesAsCancelledAndTypingDoesNotRestartIt) {
    TfrmID dlg(5);
    auto* timer = dlg.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 5000);
    // Shorten the countdown so the test stays quick; what the timer does when it fires is the point.
    timer->start(300);
    // At 150 ms about 150 of the 300 ms are left. Had typing restarted the timer, close to 300
    // would remain, so the limit of 200 tells the two apart.
    QTimer::singleShot(150, &dlg, [&] {
        QTest::keyClicks(dlg.findChild<QLineEdit*>("txtKode"), "typed");
        EXPECT_LE(timer->remainingTime(), 200); // still counting down from the start
    });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_EQ(dlg.Kode(), "typed");
    // The lower bound shows that the dialog waited for the 300 ms timer, with some slack for timer
    // precision. The upper bound shows that the first 5000 ms countdown was not what closed it.
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_LT(t.elapsed(), 2000);
}

} // namespace
} // namespace km::gui
