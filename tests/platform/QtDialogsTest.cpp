#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "platform/qt/QtDialogs.h"

namespace km::platform {
namespace {

// Runs check on the message box once it is open, then lets act answer it.
void WhenBoxOpens(std::function<void(QMessageBox&)> act) {
    QTimer::singleShot(0, qApp, [act = std::move(act)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box open";
            return;
        }
        act(*box);
    });
}

QStringList Captions(const QMessageBox& box) {
    QStringList out;
    for (QAbstractButton* b : box.buttons()) {
        out << b->text();
    }
    out.sort();
    return out;
}

QAbstractButton* ButtonNamed(const QMessageBox& box, const QString& caption) {
    for (QAbstractButton* b : box.buttons()) {
        if (b->text() == caption) {
            return b;
        }
    }
    return nullptr;
}

TEST(QtDialogs, ShowsTextTitleIconAndDanishButtonsAndReturnsTheClickedOne) {
    QtDialogs dialogs;
    WhenBoxOpens([](QMessageBox& box) {
        EXPECT_EQ(box.text(), QStringLiteral("Afbryd før programmet afsluttes?"));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Advarsel"));
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
        EXPECT_EQ(Captions(box), (QStringList{"Annuller", "Ja", "Nej"}));
        ASSERT_NE(box.defaultButton(), nullptr);
        EXPECT_EQ(box.defaultButton()->text(), QStringLiteral("Ja"));
        ButtonNamed(box, QStringLiteral("Nej"))->click();
    });
    EXPECT_EQ(dialogs.Message("Afbryd før programmet afsluttes?", "Advarsel", DlgButtons::YesNoCancel,
                              DlgIcon::None, DlgAnswer::Yes),
              DlgAnswer::No);
}

TEST(QtDialogs, EnterTakesTheDefaultAndEscapeTheSafeAnswer) {
    QtDialogs dialogs;
    struct Case {
        DlgButtons buttons;
        DlgIcon icon;
        QMessageBox::Icon qtIcon;
        DlgAnswer defaultAnswer;
        int key;
        DlgAnswer expected;
        QStringList captions;
    };
    const Case cases[] = {
        {DlgButtons::YesNo,
         DlgIcon::Warning,
         QMessageBox::Warning,
         DlgAnswer::No,
         Qt::Key_Return,
         DlgAnswer::No,
         {"Ja", "Nej"}},
        {DlgButtons::YesNo,
         DlgIcon::Question,
         QMessageBox::Question,
         DlgAnswer::Yes,
         Qt::Key_Escape,
         DlgAnswer::No,
         {"Ja", "Nej"}},
        {DlgButtons::OkCancel,
         DlgIcon::Error,
         QMessageBox::Critical,
         DlgAnswer::Ok,
         Qt::Key_Escape,
         DlgAnswer::Cancel,
         {"Annuller", "OK"}},
        {DlgButtons::RetryCancel,
         DlgIcon::Error,
         QMessageBox::Critical,
         DlgAnswer::Retry,
         Qt::Key_Return,
         DlgAnswer::Retry,
         {"Annuller", "Prøv igen"}},
        {DlgButtons::Ok,
         DlgIcon::Information,
         QMessageBox::Information,
         DlgAnswer::Ok,
         Qt::Key_Escape,
         DlgAnswer::Ok,
         {"OK"}},
    };
    for (const Case& c : cases) {
        WhenBoxOpens([&c](QMessageBox& box) {
            EXPECT_EQ(box.icon(), c.qtIcon);
            EXPECT_EQ(Captions(box), c.captions);
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(&box, &press);
        });
        EXPECT_EQ(dialogs.Message("tekst", "titel", c.buttons, c.icon, c.defaultAnswer), c.expected);
    }
}

} // namespace
} // namespace km::platform
