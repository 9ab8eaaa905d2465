/*
 * Makes status bar sections demand the full width of their text, and makes the bar demand the sum
 * of its sections. A changed text or width leads to a LayoutRequest for the bar, where BreddeVagt
 * adds up the sections' minimumSizeHint and sets the bar's minimum width.
 */
#include "gui/StatusFelt.h"

#include <algorithm>

#include <QEvent>
#include <QStatusBar>
#include <QStyle>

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

namespace {

class BreddeVagt : public QObject {
public:
    explicit BreddeVagt(QStatusBar& bar) : QObject(&bar), bar_(bar) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == &bar_ && e->type() == QEvent::LayoutRequest) {
            int bredde = 0;
            int antal = 0;
            for (const QWidget* w : bar_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // isHidden rather than not visible: sections of a bar that is not on screen yet
                // must count. Windows parented to the bar take no room in it.
                if (!w->isHidden() && !w->isWindow()) {
                    bredde += w->minimumSizeHint().width();
                    ++antal;
                }
            }
            // A style may answer with a negative number, hence the floor of 6 below. Three
            // sections of 100, 80 and 60 then give 240 + 5 * 10 = 290.
            const int luft = bar_.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &bar_);
            // Each section sits in a frame of its own with room on both sides.
            bar_.setMinimumWidth(bredde + (antal + 2) * (std::max(luft, 6) + 4));
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QStatusBar& bar_;
};

} // namespace

void HoldStatuslinjenBred(QStatusBar& bar) {
    // The bar is the filter's parent and deletes it.
    bar.installEventFilter(new BreddeVagt(bar));
}

} // namespace km::gui
