#pragma once

#include <QLabel>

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

} // namespace km::gui
