#pragma once

// Where the windows land: a window's frame, title bar included, on the screen; a dialog over the window
// that opened it (on the screen's centre when that is the status strip or nothing), the size it had the
// last time, and the focus back with the opener when it closes.

#include <QPointer>
#include <QWidget>

namespace km::gui {

// Moves a shown window so that its whole frame lies on its screen's free area; again once the window
// manager has put its frame around it. A window that cannot be made small enough for that (its least size
// or its fixed size is larger) gets its contents in a scroll area first.
void HoldRammenPaaSkaermen(QWidget& vindue);

// For the time a dialog is open: made before it shows (exec), it places the dialog and gives it its last
// size; released after, it keeps that size for the next opening and gives the focus back to the opener.
class AabnetDialog {
public:
    // aabner: the window the user opened it from; nullptr for the active window.
    explicit AabnetDialog(QWidget& dialog, QWidget* aabner = nullptr);
    ~AabnetDialog();
    AabnetDialog(const AabnetDialog&) = delete;
    AabnetDialog& operator=(const AabnetDialog&) = delete;

private:
    QWidget& dialog_;
    QPointer<QWidget> aabner_;
};

} // namespace km::gui
