#pragma once

#include <QPointer>
#include <QWidget>

#include "common/Dialogs.h"

namespace km::platform {

// Message boxes as QMessageBox, with Danish button captions.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    DlgAnswer Message(const std::string& text, const std::string& title, DlgButtons buttons, DlgIcon icon,
                      DlgAnswer defaultAnswer = DlgAnswer::Ok) override;

private:
    QPointer<QWidget> parent_;
};

} // namespace km::platform
