/*
 * Drives real Qt message boxes through QtDialogs and checks what they show, where they sit and
 * which answer each way of closing them gives. A modal box blocks its caller, so a test first
 * queues a callback with WhenBoxOpens and then makes the blocking call; the callback runs in the
 * box's own event loop and has to close it. The AnsweringDialogs test puts a recording class
 * behind the dialogs, so no box opens there. The translation test installs Qt's Danish texts and
 * takes them out again. All of it needs a QApplication that exists before the tests run.
 */
#include <gtest/gtest.h>

#include <tuple>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <QScreen>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "platform/qt/AnsweringDialogs.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtTranslations.h"

namespace km::platform {
namespace {

// Runs check on the message box once it is open, then lets act answer it.
void WhenBoxOpens(std::function<void(QMessageBox&)> act) {
    // A zero timer fires once an event loop runs, here the one the modal box starts, so this must
    // be called before the blocking call. act is moved into the timer's callback because this
    // function returns before it runs; what act captures by reference must live until the box has
    // closed.
    QTimer::singleShot(0, qApp, [act = std::move(act)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box open";
            return;
        }
        act(*box);
    });
}

// Sorted, so a comparison does not depend on the order in which the box hands out its buttons. The
// '&' stays in and sorts before letters, which puts "&Nej" ahead of "Annuller".
QStringList Captions(const QMessageBox& box) {
    QStringList out;
    for (QAbstractButton* b : box.buttons()) {
        out << b->text();
    }
    out.sort();
    return out;
}

// The caption must match in full, including its '&'; without a match the result is null.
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
        EXPECT_EQ(Captions(box), (QStringList{"&Ja", "&Nej", "Annuller"}));
        ASSERT_NE(box.defaultButton(), nullptr);
        EXPECT_EQ(box.defaultButton()->text(), QStringLiteral("&Ja"));
        ButtonNamed(box, QStringLiteral("&Nej"))->click();
    });
    // The default is Yes and the click is on Nej, so the result No proves that the click decided.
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
    // Return gives the default answer of the row. Escape gives No, Cancel or Quit even where the
    // default is Yes, Ok or Retry; a box with a lone OK has no other answer, so Escape gives Ok.
    const Case cases[] = {
        {DlgButtons::YesNo,
         DlgIcon::Warning,
         QMessageBox::Warning,
         DlgAnswer::No,
         Qt::Key_Return,
         DlgAnswer::No,
         {"&Ja", "&Nej"}},
        {DlgButtons::YesNo,
         DlgIcon::Question,
         QMessageBox::Question,
         DlgAnswer::Yes,
         Qt::Key_Escape,
         DlgAnswer::No,
         {"&Ja", "&Nej"}},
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
         {"&Prøv igen", "Annuller"}},
        {DlgButtons::RetryQuit,
         DlgIcon::Warning,
         QMessageBox::Warning,
         DlgAnswer::Retry,
         Qt::Key_Escape,
         DlgAnswer::Quit,
         {"&Prøv igen", "A&fslut"}},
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
            // Sent straight to the box, so the test does not depend on which window has the
            // keyboard focus. sendEvent delivers before it returns and takes no ownership, so the
            // event can live on the stack.
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(&box, &press);
        });
        EXPECT_EQ(dialogs.Message("tekst", "titel", c.buttons, c.icon, c.defaultAnswer), c.expected);
    }
}

// The middle of the box as it opens, and its parent.
struct Placering {
    QPoint midte;
    QWidget* parent = nullptr;
};

// MessageOver returns after the box has closed, so p is filled by then. The geometry is read
// before the click, while the box is still open.
Placering BoxOver(WindowDialogs& dialogs, QWidget* owner) {
    Placering p;
    WhenBoxOpens([&p](QMessageBox& box) {
        p.midte = box.frameGeometry().center();
        p.parent = box.parentWidget();
        box.buttons().front()->click();
    });
    dialogs.MessageOver(owner, "En meddelelse med lidt tekst", "Titel", DlgButtons::Ok, DlgIcon::Information,
                        DlgAnswer::Ok);
    return p;
}

// Adds the horizontal and the vertical distance: (100,100) and (101,99) are 2 apart, which is the
// most the tests allow for rounding.
int Afstand(QPoint a, QPoint b) {
    return (a - b).manhattanLength();
}

TEST(QtDialogs, ABoxSitsOverTheWindowItBelongsToAndTheStripsOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget strip;
    // The strip lies in the top right corner, away from the middle of the screen, so a box centred
    // on it would fail the check against the screen's middle.
    strip.setGeometry(area.right() - 402, area.top(), 402, 21);
    strip.show();
    QWidget vindue;
    vindue.setGeometry(area.left() + 20, area.top() + 150, 360, 320);
    vindue.show();
    QtDialogs dialogs;
    dialogs.SetMainWindow(&strip);

    const Placering over = BoxOver(dialogs, &vindue);
    EXPECT_EQ(over.parent, &vindue);
    EXPECT_LE(Afstand(over.midte, vindue.frameGeometry().center()), 2);

    // A control of the window owns the box through its window.
    QWidget* control = new QWidget(&vindue);
    // The box gets the window as its parent, not the control that was passed in. vindue deletes
    // the control as its child.
    EXPECT_EQ(BoxOver(dialogs, control).parent, &vindue);

    // The main window as owner and no owner at all end the same way: the strip is the parent, but
    // the box is centred on the screen and not on the strip.
    for (QWidget* owner : {static_cast<QWidget*>(&strip), static_cast<QWidget*>(nullptr)}) {
        const Placering paaSkaermen = BoxOver(dialogs, owner);
        EXPECT_EQ(paaSkaermen.parent, &strip) << "the strip stays below its boxes";
        EXPECT_LE(Afstand(paaSkaermen.midte, area.center()), 2);
    }

    // A box of a hidden window has nothing to sit over.
    vindue.hide();
    EXPECT_LE(Afstand(BoxOver(dialogs, &vindue).midte, area.center()), 2);
}

TEST(QtDialogs, ABoxOverAWindowAtTheScreensEdgeStaysOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget vindue;
    // About half of the window hangs over the right and the bottom edge, with its centre near the
    // corner. A box centred there would stick out unless it is moved back in.
    vindue.setGeometry(area.right() - 60, area.bottom() - 40, 120, 80);
    vindue.show();
    QtDialogs dialogs;
    QRect ramme;
    WhenBoxOpens([&ramme](QMessageBox& box) {
        ramme = box.frameGeometry();
        box.buttons().front()->click();
    });
    dialogs.MessageOver(&vindue, "Tekst", "Titel", DlgButtons::Ok, DlgIcon::None, DlgAnswer::Ok);
    EXPECT_TRUE(area.contains(ramme))
        << ramme.x() << "," << ramme.y() << " " << ramme.width() << "x" << ramme.height();
}

// Records the boxes that reach it and answers them with a fixed answer.
class RecordingWindowDialogs : public WindowDialogs {
public:
    // Retry is not among the answers that the test presets, so getting Retry back shows that the
    // call came through to this class.
    DlgAnswer MessageOver(QWidget* owner, const std::string& text, const std::string& title, DlgButtons,
                          DlgIcon, DlgAnswer) override {
        owners.push_back(owner);
        texts.push_back(title + "|" + text);
        return DlgAnswer::Retry;
    }
    std::vector<QWidget*> owners;
    std::vector<std::string> texts;
};

// A file that cannot be opened reads as an empty string, which is what a round without logging
// expects.
std::string Indhold(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AnsweringDialogs, AnAnswerIsGivenWithoutTheBoxAndEveryBoxIsLogged) {
    // The process number keeps test runs that go on at the same time from sharing a log.
    const std::string log =
        (std::filesystem::temp_directory_path() / ("km-dlglog-" + std::to_string(::getpid()))).string();
    struct Case {
        const char* answer;
        bool logged;
        DlgAnswer expected;
        bool shown;
    };
    // Case and surrounding blanks do not matter, as "No" and " OK " show. The answer is not
    // matched against the buttons either: " OK " answers a Yes/No box with Ok. A word that is no
    // answer, such as "maybe", lets the box through.
    const Case cases[] = {
        {"yes", true, DlgAnswer::Yes, false},  {"No", true, DlgAnswer::No, false},
        {" OK ", false, DlgAnswer::Ok, false}, {"cancel", true, DlgAnswer::Cancel, false},
        {"", true, DlgAnswer::Retry, true},    {"maybe", false, DlgAnswer::Retry, true},
    };
    QWidget owner;
    for (const Case& c : cases) {
        // Each round expects exactly its own two boxes in the log, so the file of the round before
        // has to go.
        std::filesystem::remove(log);
        RecordingWindowDialogs inner;
        AnsweringDialogs dialogs(inner, c.answer, c.logged ? log : std::string());
        // window passes &owner along with its calls, while a call on dialogs itself has no owner;
        // hence the pair of &owner and null below.
        OwnedDialogs window(dialogs, &owner);
        EXPECT_EQ(
            window.Message("Tilføj opkald?", "Opkald", DlgButtons::YesNo, DlgIcon::Question, DlgAnswer::Yes),
            c.expected)
            << c.answer;
        EXPECT_EQ(dialogs.Message("Anden", "Boks", DlgButtons::Ok, DlgIcon::None), c.expected) << c.answer;
        if (c.shown) {
            EXPECT_EQ(inner.owners, (std::vector<QWidget*>{&owner, nullptr})) << c.answer;
            EXPECT_EQ(inner.texts, (std::vector<std::string>{"Opkald|Tilføj opkald?", "Boks|Anden"}));
        } else {
            EXPECT_TRUE(inner.owners.empty()) << c.answer;
        }
        // Title and text take a line each. Boxes that were shown are logged as well as those
        // answered without showing.
        EXPECT_EQ(Indhold(log), c.logged ? "Opkald\nTilføj opkald?\nBoks\nAnden\n" : "") << c.answer;
    }
    std::filesystem::remove(log);
}

TEST(QtTranslations, QtsOwnButtonsAndShortcutNamesAreDanish) {
    QTranslator* translator = InstallQtDanish();
    ASSERT_NE(translator, nullptr) << "qt6-translations-l10n is not installed";
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Cancel | QMessageBox::Save);
    // The '&' that marks a shortcut letter is taken out, so the word alone is compared.
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("Annuller"));
    EXPECT_EQ(QKeySequence(Qt::ALT | Qt::Key_Return).toString(QKeySequence::NativeText),
              QStringLiteral("Alt+Retur"));
    // The translator is the test's to remove and delete. The box made afterwards says "Cancel",
    // which shows that the Danish word came from the translator.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QMessageBox english;
    english.setStandardButtons(QMessageBox::Cancel);
    EXPECT_EQ(english.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancel"));
}

// "Ja" and "Nej" have their letters (Alt and the letter, or the letter alone, answers).
TEST(QtDialogs, TheLetterOfAnAnswerAnswers) {
    QtDialogs dialogs;
    const std::tuple<int, Qt::KeyboardModifiers, DlgAnswer> kTaster[] = {
        {Qt::Key_N, Qt::NoModifier, DlgAnswer::No},
        {Qt::Key_J, Qt::NoModifier, DlgAnswer::Yes},
    };
    for (const auto& [tast, med, svar] : kTaster) {
        // The callback gets its own copies of the key and the modifiers.
        WhenBoxOpens([tast = tast, med = med](QMessageBox& box) {
            // Button shortcuts work in the active window, so the box is activated before the key
            // is sent.
            box.activateWindow();
            QTest::keyClick(&box, static_cast<Qt::Key>(tast), med);
            // Waits up to 50 times 20 ms, one second. qWait keeps events running, so the delayed
            // click can arrive.
            for (int i = 0; i < 50 && box.isVisible(); ++i) {
                QTest::qWait(20); // the button is pressed as a click is shown
            }
            if (box.isVisible()) {
                ADD_FAILURE() << "the letter did not answer";
                // Closes the box after a failure; otherwise Message would not return and the test
                // would hang.
                box.reject();
            }
        });
        EXPECT_EQ(dialogs.Message("Slet?", "Advarsel", DlgButtons::YesNo, DlgIcon::Question, DlgAnswer::Yes),
                  svar);
    }
}

} // namespace
} // namespace km::platform
