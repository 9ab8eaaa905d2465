/*
 * Scales designed pixel sizes to the font in use and then enlarges what still cuts its text.
 * Dialogenheder measures the font once, when it is made, and X and Y scale by width and height
 * separately. VoksTilTekst and VidKolonnerTilIndhold work on finished widgets, so they need the
 * texts, fonts and rows in place first.
 */
#include "gui/Dialogenheder.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>

#include "app/VinduesGeometri.h"

namespace km::gui {

namespace {

// The designed font: 52 letters of 6 pixels on average, 13 pixels high.
constexpr int kGrundBredde52 = 6 * 52;
constexpr int kGrundHoejde = 13;

bool ILayout(const QWidget& w) {
    const QWidget* p = w.parentWidget();
    return p != nullptr && p->layout() != nullptr && p->layout()->indexOf(&w) >= 0;
}

// The width is the text without its mnemonic mark, plus the style's margin and a frame on both
// sides; an icon adds its own width and a gap of 4.
int KnapBehov(const QPushButton& b) {
    const QStyle* s = b.style();
    int w = b.fontMetrics().size(Qt::TextShowMnemonic, b.text()).width() +
            s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &b) +
            2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &b);
    if (!b.icon().isNull()) {
        w += b.iconSize().width() + 4;
    }
    return w;
}

} // namespace

Dialogenheder::Dialogenheder(const QFont& font) {
    const QFontMetrics fm(font);
    // The sum of all 52 letters keeps fractions of the average: letters of 7.5 pixels give 390,
    // against 312 in the design.
    bredde52_ = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    hoejde_ = fm.height();
}

Dialogenheder::Dialogenheder(const QWidget& w) : Dialogenheder(w.font()) {}

int Dialogenheder::X(int px) const {
    return SkalerEfterSkrift(px, bredde52_, kGrundBredde52);
}

int Dialogenheder::Y(int px) const {
    return SkalerEfterSkrift(px, hoejde_, kGrundHoejde);
}

void VoksTilTekst(QWidget& parent) {
    for (QWidget* w : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A layout sets the size of its widgets itself and would undo a resize made here.
        if (ILayout(*w)) {
            continue;
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty()) {
                continue;
            }
            if (l->wordWrap()) {
                // The width stays, since it decides where the lines break; max keeps a label that
                // is already high enough.
                l->resize(l->width(), std::max(l->height(), l->heightForWidth(l->width())));
            } else {
                l->resize(std::max(l->width(), l->sizeHint().width()),
                          std::max(l->height(), l->sizeHint().height()));
            }
        } else if (auto* p = qobject_cast<QPushButton*>(w)) {
            if (!p->text().isEmpty()) {
                p->resize(std::max(p->width(), KnapBehov(*p)), p->height());
            }
        } else if (qobject_cast<QCheckBox*>(w) != nullptr || qobject_cast<QRadioButton*>(w) != nullptr) {
            w->resize(std::max(w->width(), w->sizeHint().width()),
                      std::max(w->height(), w->sizeHint().height()));
        }
    }
}

void VidKolonnerTilIndhold(QAbstractItemView& view, QHeaderView& header) {
    for (int k = 0; k < header.count(); ++k) {
        if (header.isSectionHidden(k)) {
            continue;
        }
        // With a heading of 60 and rows of 85, a section of 70 becomes 85, while one of 90 is left
        // alone.
        const int behov = std::max(header.sectionSizeHint(k), view.sizeHintForColumn(k));
        if (header.sectionSize(k) < behov) {
            header.resizeSection(k, behov);
        }
    }
}

} // namespace km::gui
