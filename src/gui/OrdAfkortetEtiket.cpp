/*
 * Shortens a label's text at a word until it fits the label's width. The whole text stays in fuld_
 * and in the tool tip, and each resize cuts it afresh, so a label that grows gets its words back.
 */
#include "gui/OrdAfkortetEtiket.h"

#include <QStringList>

namespace km::gui {

QString AfkortVedOrd(const QString& text, const QFontMetrics& fm, int width) {
    if (fm.horizontalAdvance(text) <= width) {
        return text;
    }
    const QString ellipsis = QStringLiteral("…");
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    while (!words.isEmpty()) {
        // Removed before measuring, as the whole text is already known to be too wide: "a b c"
        // tries "a b…", then "a…".
        words.removeLast();
        const QString kort = words.join(u' ') + ellipsis;
        if (!words.isEmpty() && fm.horizontalAdvance(kort) <= width) {
            return kort;
        }
    }
    return ellipsis;
}

OrdAfkortetEtiket::OrdAfkortetEtiket(const QString& text, QWidget* parent) : QLabel(parent), fuld_(text) {
    // Ignored makes the layout disregard the width of the text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setToolTip(fuld_);
    Afkort();
}

void OrdAfkortetEtiket::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    Afkort();
}

void OrdAfkortetEtiket::Afkort() {
    const int room = contentsRect().width();
    const QString vist = AfkortVedOrd(fuld_, fontMetrics(), room);
    // Setting a text can start a new layout, so an unchanged one is left alone.
    if (vist != text()) {
        setText(vist);
    }
}

} // namespace km::gui
