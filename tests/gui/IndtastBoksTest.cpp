/*
 * Drives the input box as a user would, through its field and buttons, and checks what comes back.
 * IndtastBoks blocks until the box closes, so each test queues a callback with WhenOpen first and
 * then makes the call. The callback runs inside the box's own event loop and has to end by closing
 * it. The start value goes in through value, which afterwards shows whether the typed text was
 * taken over.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "gui/IndtastBoks.h"

namespace km {
namespace {

// Acts on the input box once it is open.
void WhenOpen(std::function<void(QDialog&)> act) {
    // The zero timer fires once an event loop runs, here the one of the open box, so WhenOpen must
    // come before the call that opens it. The callback is moved into the lambda because this
    // function has returned by then.
    QTimer::singleShot(0, qApp, [act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no input box open";
            return;
        }
        act(*dialog);
    });
}

TEST(IndtastBoks, ShowsItsTextsAndOkReturnsTheTypedValue) {
    QString value = QStringLiteral("gammel");
    WhenOpen([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Ny bruger"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblTekst"))->text(), QStringLiteral("Brugernavn:"));
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("txtVaerdi"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("gammel"));
        EXPECT_EQ(edit->selectedText(), QStringLiteral("gammel"));
        EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(edit->maxLength(), 255);
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        EXPECT_EQ(ok->text(), QStringLiteral("&Opret"));
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("cmdAnnuller"))->text(),
                  QStringLiteral("&Fortryd"));
        QTest::keyClicks(edit, QStringLiteral("Søren")); // replaces the selected text
        QTest::keyClick(edit, Qt::Key_Return);           // Enter presses the default button
    });
    EXPECT_TRUE(IndtastBoks(QStringLiteral("Ny bruger"), QStringLiteral("Brugernavn:"),
                            QStringLiteral("&Opret"), false, value, QStringLiteral("&Fortryd")));
    EXPECT_EQ(value, QStringLiteral("Søren"));
}

TEST(IndtastBoks, CancelEscapeAndCloseLeaveTheValue) {
    const std::function<void(QDialog&)> ways[] = {
        [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("cmdAnnuller"))->click(); },
        [](QDialog& d) {
            // The key goes to the field being typed in, so it has to get from there to the dialog.
            QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("txtVaerdi")), Qt::Key_Escape);
        },
        [](QDialog& d) { d.close(); },
    };
    for (const auto& way : ways) {
        QString value = QStringLiteral("uændret");
        WhenOpen([&way](QDialog& d) {
            // Text is typed before leaving, so a box that wrote its field back on cancel would
            // change value and be caught.
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("txtVaerdi")), QStringLiteral("nyt"));
            way(d);
        });
        EXPECT_FALSE(IndtastBoks(QStringLiteral("Titel"), QStringLiteral("Tekst"), QStringLiteral("OK"),
                                 false, value, QStringLiteral("Annuller")));
        EXPECT_EQ(value, QStringLiteral("uændret"));
    }
}

TEST(IndtastBoks, HiddenInputIsMaskedWithStarsAndSelected) {
    QString value = QStringLiteral("hemmelig");
    WhenOpen([](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("txtVaerdi"));
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // displayText() gives the style's mask character, so the stars have to be set; "hemmelig"
        // has eight letters, hence eight stars and a selection of eight.
        EXPECT_EQ(edit->displayText(), QStringLiteral("********"));
        EXPECT_EQ(edit->selectionLength(), 8);
        QTest::keyClicks(edit, QStringLiteral("ny"));
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    EXPECT_TRUE(IndtastBoks(QStringLiteral("Adgangskode"), QStringLiteral("Skriv adgangskoden:"),
                            QStringLiteral("OK"), true, value, QStringLiteral("Annuller")));
    EXPECT_EQ(value, QStringLiteral("ny"));
}

TEST(IndtastBoks, LayoutIsInDialogUnitsOfItsFont) {
    WhenOpen([](QDialog& d) {
        const QFontMetrics fm(d.font());
        // A horizontal unit is a quarter of the average letter width and a vertical one an eighth
        // of the font height, so the expected places follow the font in use.
        const int x =
            fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
        const int y = fm.height();
        // Rounds a * b / c to the nearest whole pixel: md(63, 17, 8) is (1071 + 4) / 8 = 134,
        // where plain division would give 133.
        auto md = [](int a, int b, int c) { return (a * b + c / 2) / c; };
        EXPECT_EQ(d.size(), QSize(md(180, x, 4), md(63, y, 8)));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblTekst"))->pos(), QPoint(md(8, x, 4), md(8, y, 8)));
        const QRect edit = d.findChild<QLineEdit*>(QStringLiteral("txtVaerdi"))->geometry();
        EXPECT_EQ(edit.topLeft(), QPoint(md(8, x, 4), md(19, y, 8)));
        EXPECT_EQ(edit.width(), md(164, x, 4));
        EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->geometry(),
                  QRect(md(38, x, 4), md(41, y, 8), md(50, x, 4), md(14, y, 8)));
        EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("cmdAnnuller"))->geometry(),
                  QRect(md(92, x, 4), md(41, y, 8), md(50, x, 4), md(14, y, 8)));
        // Closes the box so the call below returns; its result does not matter here.
        d.reject();
    });
    QString value;
    IndtastBoks(QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("OK"), false, value,
                QStringLiteral("Annuller"));
}

} // namespace
} // namespace km
