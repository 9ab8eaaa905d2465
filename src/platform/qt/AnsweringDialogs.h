#pragma once

#include <optional>
#include <string>

#include "platform/qt/QtDialogs.h"

namespace km::platform {

// Message boxes that an end-to-end test answers: each box's title and text are appended to a log file
// (when one is named), and a fixed answer is returned without showing the box (when one is given).
// Without either, every box goes on to the inner dialogs unchanged.
class AnsweringDialogs : public WindowDialogs {
public:
    // answer: "ok", "cancel", "yes" or "no" in any case; anything else shows the boxes.
    AnsweringDialogs(WindowDialogs& inner, const std::string& answer, std::string logFile);
    // The answer from KALDOMETER_DIALOG_ANSWER, the log from KALDOMETER_DIALOG_LOG.
    static AnsweringDialogs FromEnvironment(WindowDialogs& inner);

    DlgAnswer MessageOver(QWidget* owner, const std::string& text, const std::string& title,
                          DlgButtons buttons, DlgIcon icon, DlgAnswer defaultAnswer) override;

private:
    WindowDialogs& inner_;
    std::optional<DlgAnswer> answer_;
    std::string log_;
};

} // namespace km::platform
