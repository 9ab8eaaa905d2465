#pragma once

#include <QPointer>
#include <QWidget>

#include "common/Dialogs.h"

namespace km::platform {

// Message boxes that know the window they belong to. Message() is a box of no particular window (the
// status strip's, the start-up questions): centred on the screen.
class WindowDialogs : public Dialogs {
public:
    // A box of owner: parented to it and centred on it while it is shown; on the screen otherwise.
    virtual DlgAnswer MessageOver(QWidget* owner, const std::string& text, const std::string& title,
                                  DlgButtons buttons, DlgIcon icon, DlgAnswer defaultAnswer) = 0;
    DlgAnswer Message(const std::string& text, const std::string& title, DlgButtons buttons, DlgIcon icon,
                      DlgAnswer defaultAnswer = DlgAnswer::Ok) final {
        return MessageOver(nullptr, text, title, buttons, icon, defaultAnswer);
    }
};

// Message boxes as QMessageBox, with Danish button captions.
class QtDialogs : public WindowDialogs {
public:
    // The program's main window: the parent of boxes without an owner (so they stay above it), which are
    // still centred on the screen.
    void SetMainWindow(QWidget* main) { main_ = main; }
    DlgAnswer MessageOver(QWidget* owner, const std::string& text, const std::string& title,
                          DlgButtons buttons, DlgIcon icon, DlgAnswer defaultAnswer) override;

private:
    QPointer<QWidget> main_;
};

// The boxes of one window, handed to the core objects that the window drives. Over a plain Dialogs (a
// test's fake) the boxes go out without their owner.
class OwnedDialogs : public Dialogs {
public:
    OwnedDialogs(Dialogs& all, QWidget* owner)
        : all_(all), windows_(dynamic_cast<WindowDialogs*>(&all)), owner_(owner) {}
    DlgAnswer Message(const std::string& text, const std::string& title, DlgButtons buttons, DlgIcon icon,
                      DlgAnswer defaultAnswer = DlgAnswer::Ok) override {
        if (windows_ != nullptr) {
            return windows_->MessageOver(owner_.data(), text, title, buttons, icon, defaultAnswer);
        }
        return all_.Message(text, title, buttons, icon, defaultAnswer);
    }

private:
    Dialogs& all_;
    WindowDialogs* windows_;
    QPointer<QWidget> owner_;
};

} // namespace km::platform
