#include "gui/StatusFelt.h"

#include <algorithm>

namespace km::gui {

StatusFelt::StatusFelt(int bredde, QWidget* parent) : QLabel(parent), bredde_(bredde) {}

void StatusFelt::SaetBredde(int bredde) {
    bredde_ = bredde;
    updateGeometry();
}

QSize StatusFelt::sizeHint() const {
    const QSize s = QLabel::sizeHint();
    return {std::max(s.width(), bredde_), s.height()};
}

QSize StatusFelt::minimumSizeHint() const {
    // The text's own width, not the shortest a label could be squeezed to.
    const QSize s = QLabel::sizeHint();
    return {std::max(s.width(), bredde_), QLabel::minimumSizeHint().height()};
}

} // namespace km::gui
