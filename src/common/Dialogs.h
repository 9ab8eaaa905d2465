#pragma once

#include <string>

namespace km {

enum class DlgIcon { None, Information, Warning, Error, Question };
enum class DlgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, RetryQuit };
enum class DlgAnswer { Ok, Cancel, Yes, No, Retry, Quit };

// Modal message boxes with the program's Danish texts. Each call blocks until answered.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // defaultAnswer is the button that Enter presses; Cancel/No is returned when the box is closed.
    virtual DlgAnswer Message(const std::string& text, const std::string& title, DlgButtons buttons,
                              DlgIcon icon, DlgAnswer defaultAnswer = DlgAnswer::Ok) = 0;
};

} // namespace km
