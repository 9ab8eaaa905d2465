#include "platform/qt/QtDialogs.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <utility>
#include <vector>

namespace km::platform {

namespace {

QMessageBox::Icon ToQt(DlgIcon icon) {
    switch (icon) {
    case DlgIcon::Information:
        return QMessageBox::Information;
    case DlgIcon::Warning:
        return QMessageBox::Warning;
    case DlgIcon::Error:
        return QMessageBox::Critical;
    case DlgIcon::Question:
        return QMessageBox::Question;
    case DlgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The order matters: buttons are added in it, and the first one becomes the default when the
// requested default is not in the set.
std::vector<DlgAnswer> AnswersOf(DlgButtons buttons) {
    switch (buttons) {
    case DlgButtons::Ok:
        return {DlgAnswer::Ok};
    case DlgButtons::OkCancel:
        return {DlgAnswer::Ok, DlgAnswer::Cancel};
    case DlgButtons::YesNo:
        return {DlgAnswer::Yes, DlgAnswer::No};
    case DlgButtons::YesNoCancel:
        return {DlgAnswer::Yes, DlgAnswer::No, DlgAnswer::Cancel};
    case DlgButtons::RetryCancel:
        return {DlgAnswer::Retry, DlgAnswer::Cancel};
    case DlgButtons::RetryQuit:
        return {DlgAnswer::Retry, DlgAnswer::Quit};
    }
    return {DlgAnswer::Ok};
}

// The standard button gives Qt the role by which it arranges the row; the caption is replaced
// afterwards. Quit is carried by Close, as QMessageBox has no standard Quit button.
QMessageBox::StandardButton StandardOf(DlgAnswer a) {
    switch (a) {
    case DlgAnswer::Ok:
        return QMessageBox::Ok;
    case DlgAnswer::Cancel:
        return QMessageBox::Cancel;
    case DlgAnswer::Yes:
        return QMessageBox::Yes;
    case DlgAnswer::No:
        return QMessageBox::No;
    case DlgAnswer::Retry:
        return QMessageBox::Retry;
    case DlgAnswer::Quit:
        return QMessageBox::Close;
    }
    return QMessageBox::Ok;
}

// Each answer but OK and Annuller (Enter and Esc) has its letter: Alt and the letter, or the letter alone.
QString CaptionOf(DlgAnswer a) {
    switch (a) {
    case DlgAnswer::Ok:
        return QCoreApplication::translate("QtDialogs", "OK");
    case DlgAnswer::Cancel:
        return QCoreApplication::translate("QtDialogs", "Annuller");
    case DlgAnswer::Yes:
        return QCoreApplication::translate("QtDialogs", "&Ja");
    case DlgAnswer::No:
        return QCoreApplication::translate("QtDialogs", "&Nej");
    case DlgAnswer::Retry:
        return QCoreApplication::translate("QtDialogs", "&Prøv igen");
    case DlgAnswer::Quit:
        return QCoreApplication::translate("QtDialogs", "A&fslut");
    }
    return {};
}

// The answer that closing the box (Esc, the close box) gives.
DlgAnswer EscapeOf(DlgButtons buttons) {
    // The answer returned here must also be in AnswersOf for the same set, or no button would be
    // made the escape button.
    switch (buttons) {
    case DlgButtons::Ok:
        return DlgAnswer::Ok;
    case DlgButtons::YesNo:
        return DlgAnswer::No;
    case DlgButtons::OkCancel:
    case DlgButtons::YesNoCancel:
    case DlgButtons::RetryCancel:
        break;
    case DlgButtons::RetryQuit:
        return DlgAnswer::Quit;
    }
    return DlgAnswer::Cancel;
}

// A box placed over the middle of a rectangle (its owner, or the screen), kept inside the screen.
class Boks : public QMessageBox {
public:
    Boks(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent, QWidget* owner)
        : QMessageBox(icon, title, text, QMessageBox::NoButton, parent), owner_(owner) {}

protected:
    // The base handler runs first because it settles the box's size and may move it. Spontaneous
    // show events come from the window system, such as a restore after minimising, and must not
    // pull back a box the user has moved.
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        if (!e->spontaneous()) {
            Placer();
        }
    }

private:
    void Placer() {
        const QScreen* s = owner_ != nullptr ? owner_->screen() : nullptr;
        // Without an owner the screen comes from the parent, so a box of the main window appears
        // on the monitor where that window is.
        if (s == nullptr) {
            s = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        }
        if (s == nullptr) {
            return;
        }
        const QRect area = s->availableGeometry();
        const QPoint midte = owner_ != nullptr ? owner_->frameGeometry().center() : area.center();
        const QRect ramme = frameGeometry();
        QPoint hjoerne = midte - QPoint(ramme.width() / 2, ramme.height() / 2);
        // QRect's right() is left + width - 1, hence the + 1. On an area from 0 to 1919, a box 400
        // wide centred on x = 1800 would start at 1600 and is held at 1520. The inner max keeps
        // the upper bound from falling below the lower one, which std::clamp requires; a box wider
        // than the area starts at its left edge.
        hjoerne.setX(
            std::clamp(hjoerne.x(), area.left(), std::max(area.left(), area.right() + 1 - ramme.width())));
        hjoerne.setY(
            std::clamp(hjoerne.y(), area.top(), std::max(area.top(), area.bottom() + 1 - ramme.height())));
        move(hjoerne);
    }

    // Becomes null if the owner is destroyed, and Placer then centres on the screen.
    QPointer<QWidget> owner_;
};

} // namespace

DlgAnswer QtDialogs::MessageOver(QWidget* owner, const std::string& text, const std::string& title,
                                 DlgButtons buttons, DlgIcon icon, DlgAnswer defaultAnswer) {
    // Any widget may be passed as owner; its top-level window is what the box is parented to and
    // centred on.
    QWidget* window = owner != nullptr ? owner->window() : nullptr;
    QWidget* parent = window != nullptr ? window : main_.data();
    // The main window's boxes go on the screen: over the narrow strip they would sit in its corner. So do
    // the boxes of a window that is not shown.
    QWidget* over = window != nullptr && window != main_ && window->isVisible() ? window : nullptr;
    Boks box(ToQt(icon), QString::fromStdString(title), QString::fromStdString(text), parent, over);
    std::vector<std::pair<QAbstractButton*, DlgAnswer>> map;
    const std::vector<DlgAnswer> answers = AnswersOf(buttons);
    const DlgAnswer escape = EscapeOf(buttons);
    bool defaultSet = false;
    for (const DlgAnswer a : answers) {
        QPushButton* b = box.addButton(StandardOf(a));
        b->setText(CaptionOf(a));
        map.emplace_back(b, a);
        if (a == defaultAnswer) {
            box.setDefaultButton(b);
            defaultSet = true;
        }
        if (a == escape) {
            box.setEscapeButton(b);
        }
    }
    // With YesNo and a default of Ok, no button matches, so Yes, the first one, takes the default.
    if (!defaultSet && !map.empty()) {
        box.setDefaultButton(static_cast<QPushButton*>(map.front().first));
    }
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    for (const auto& [button, answer] : map) {
        if (button == clicked) {
            return answer;
        }
    }
    // Reached when the clicked button is null or not one added here; the result is then the same
    // as for Esc.
    return escape;
}

} // namespace km::platform
