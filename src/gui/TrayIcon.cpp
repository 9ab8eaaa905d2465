#include "gui/TrayIcon.h"

#include "gui/ProgramIkon.h"
#include "gui/ProgramTitel.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QWidget>

namespace km {

TTrayIcon::TTrayIcon(QWidget* appWindow, QObject* parent) : TTrayIcon(appWindow, std::nullopt, parent) {}

TTrayIcon::TTrayIcon(QWidget* appWindow, bool shellSupported, QObject* parent)
    : TTrayIcon(appWindow, std::optional<bool>(shellSupported), parent) {}

TTrayIcon::TTrayIcon(QWidget* appWindow, std::optional<bool> shellSupported, QObject* parent)
    : QObject(parent), appWindow_(appWindow), shellSupported_(shellSupported) {
    // The first icon that is not null wins: the application's, then the window's, then the
    // built-in one.
    icon_ = QApplication::windowIcon();
    if (icon_.isNull() && appWindow != nullptr) {
        icon_ = appWindow->windowIcon();
    }
    if (icon_.isNull()) {
        icon_ = km::gui::ProgramIkon();
    }
    tip_ = CutTip(km::gui::Programtitel());
    if (appWindow != nullptr) {
        appWindow->installEventFilter(this);
        // A window that is minimised already is taken as it is, so that its next state change can
        // count as a restore.
        minimized_ = appWindow->isMinimized();
    }
}

TTrayIcon::~TTrayIcon() {
    if (active_) {
        RemoveIcon();
    }
    // The window may have been destroyed first; the QPointer is then null.
    if (appWindow_) {
        appWindow_->removeEventFilter(this);
    }
}

// The desktop is asked at most once, and not at all when the constructor was given the answer.
bool TTrayIcon::ShellSupported() {
    if (!shellSupported_) {
        shellSupported_ = QSystemTrayIcon::isSystemTrayAvailable();
    }
    return *shellSupported_;
}

QSystemTrayIcon* TTrayIcon::SystemTrayIcon() {
    if (tray_ == nullptr) {
        tray_ = new QSystemTrayIcon(this);
        tray_->setIcon(icon_);
        tray_->setToolTip(tip_);
        connect(tray_, &QSystemTrayIcon::activated, this, &TTrayIcon::Activated);
    }
    return tray_;
}

// Counts UTF-16 units. A character outside the basic plane that takes units 63 and 64 would be
// split, so its first half is dropped too and 62 units remain.
QString TTrayIcon::CutTip(const QString& text) {
    QString t = text.left(kMaxTip);
    if (!t.isEmpty() && t.back().isHighSurrogate()) {
        t.chop(1);
    }
    return t;
}

void TTrayIcon::SetActive(bool active) {
    // Set before the call, because AddIcon returns at once while active_ is false.
    active_ = active;
    if (active_ && (minimized_ || separateIcon_)) {
        AddIcon();
    } else {
        RemoveIcon();
    }
}

void TTrayIcon::SetSeparateIcon(bool separate) {
    separateIcon_ = separate;
    if (separate) {
        if (active_) {
            AddIcon();
        }
    } else if (active_ && !minimized_) {
        // While the window is minimised the icon stays even without SeparateIcon, as it stands in
        // for the hidden window.
        RemoveIcon();
    }
}

void TTrayIcon::SetHint(const QString& hint) {
    if (hint == hint_) {
        return;
    }
    hint_ = hint;
    // hint_ keeps the full text for Hint(), while the icon gets the shortened one.
    tip_ = CutTip(hint);
    ModifyIcon();
}

void TTrayIcon::SetIcon(const QIcon& icon) {
    icon_ = icon;
    ModifyIcon();
}

void TTrayIcon::AddIcon() {
    // present_ makes repeated calls harmless, and the desktop is asked last, when the icon is
    // really needed.
    if (!active_ || present_ || !ShellSupported()) {
        return;
    }
    QSystemTrayIcon* const tray = SystemTrayIcon();
    tray->setIcon(icon_);
    tray->setToolTip(tip_);
    tray->show();
    if (!tray->isVisible()) {
        return; // the desktop refused the icon: it stays absent and is offered again at the next AddIcon
    }
    present_ = true;
}

void TTrayIcon::RemoveIcon() {
    // Without the icon ever made there is nothing to hide, and the desktop need not be asked.
    if (tray_ != nullptr) {
        tray_->hide();
    }
    present_ = false;
}

void TTrayIcon::ModifyIcon() {
    if (!active_ || tray_ == nullptr || !ShellSupported()) {
        return; // AddIcon hands both over when the icon appears
    }
    tray_->setIcon(icon_);
    tray_->setToolTip(tip_);
}

void TTrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        emit OnClick();
        break;
    case QSystemTrayIcon::DoubleClick:
        emit OnDblClick();
        break;
    case QSystemTrayIcon::Context: {
        const QPoint pos = QCursor::pos();
        const bool windowVisible = appWindow_ && appWindow_->isVisible();
        // With the window visible and no SeparateIcon the menu is left out, but OnRightClick is
        // still emitted. The position is read from the cursor because activated carries none.
        if (popupMenu_ && (!windowVisible || separateIcon_)) {
            if (windowVisible) {
                appWindow_->raise();
                appWindow_->activateWindow();
            }
            popupMenu_->popup(pos);
        }
        emit OnRightClick(Qt::RightButton, Qt::NoModifier, pos);
        break;
    }
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
        break;
    }
}

void TTrayIcon::MinimizeApplication() {
    if (minimized_) {
        return;
    }
    // Where the icon stands in for the window, the window is only hidden: a window hidden while minimised
    // comes back minimised at the next show under some window managers, so the first click on the icon
    // after "Minimer" seemed to do nothing.
    if (appWindow_ && !(active_ && ShellSupported())) {
        // showMinimized shows the window again after its state change; react once it is done.
        ignoreStateChange_ = true;
        appWindow_->showMinimized();
        ignoreStateChange_ = false;
    }
    ApplicationMinimized();
}

void TTrayIcon::RestoreApplication() {
    if (!minimized_) {
        return;
    }
    ApplicationRestored();
}

void TTrayIcon::ApplicationMinimized() {
    minimized_ = true;
    // Without a notification area the window keeps its taskbar button: nothing else could bring it back.
    if (active_ && ShellSupported()) {
        if (appWindow_) {
            appWindow_->hide();
        }
        AddIcon();
    }
    emit OnMinimize();
}

void TTrayIcon::ApplicationRestored() {
    // Cleared first: showing the window raises a state change that must not restore twice.
    minimized_ = false;
    if (appWindow_) {
        appWindow_->showNormal();
        appWindow_->raise();
        appWindow_->activateWindow();
    }
    // With SeparateIcon the icon stays while the window is shown.
    if (active_ && !separateIcon_) {
        RemoveIcon();
    }
    emit OnRestore();
}

bool TTrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == appWindow_ && event->type() == QEvent::WindowStateChange && !ignoreStateChange_) {
        const bool nowMinimized = appWindow_->isMinimized();
        if (nowMinimized && !minimized_) {
            // A state change on a window hidden in the notification area is not a restore, hence
            // the visibility test in the other branch. The event is passed on in either case.
            ApplicationMinimized();
        } else if (!nowMinimized && minimized_ && appWindow_->isVisible()) {
            ApplicationRestored();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace km
