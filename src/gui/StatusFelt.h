#pragma once

#include <QLabel>

class QStatusBar;

namespace km::gui {

// A section of a status bar: at least its designed width, and as wide as its text whenever that is wider,
// so that the bar's layout never squeezes the text.
class StatusFelt : public QLabel {
    Q_OBJECT
public:
    StatusFelt(int bredde, QWidget* parent = nullptr);

    void SaetBredde(int bredde);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int bredde_;
};

// Keeps the status bar at least as wide as its shown sections ask, whenever their texts change, so that the
// window holding it never squeezes them (a status bar sets only its own minimum height).
void HoldStatuslinjenBred(QStatusBar& bar);

} // namespace km::gui
