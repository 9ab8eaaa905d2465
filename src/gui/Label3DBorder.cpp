/*
 * A label that paints its own background, border and caption. FramesOf describes a border style as
 * one-pixel frames plus an inset, and both the painting and TotalInset read it, so border and text
 * area agree. The setters store a value and request a repaint, which reads the stored state.
 * sizeHint measures with the same inset and text flags that paintEvent draws with, so a change to
 * either affects both.
 */
#include "gui/Label3DBorder.h"

#include <QPainter>
#include <QPalette>

#include <utility>
#include <vector>

namespace km {

namespace {

// Roles rather than colours: ColorOf looks them up at each paint, so the border follows the
// palette, except for Black.
enum class Shade { Shadow, Highlight, Black, Face };

struct Frame {
    Shade topLeft;
    Shade bottomRight;
};

struct StyleFrames {
    std::vector<Frame> frames; // outside first
    int inset;                 // further inset after the frames
};

// In each style the number of frames plus the inset is 2, for example 0 + 2 for bsNone and 2 + 0
// for bsHeavy. Keeping that sum means the caption does not move when the style changes.
StyleFrames FramesOf(TLabel3DBorder::TBorderStyle style) {
    switch (style) {
    case TLabel3DBorder::bsNone:
        return {{}, 2};
    case TLabel3DBorder::bsLight:
        return {{{Shade::Shadow, Shade::Highlight}}, 1};
    case TLabel3DBorder::bsMedium:
        return {{{Shade::Black, Shade::Highlight}}, 1};
    case TLabel3DBorder::bsHeavy:
        return {{{Shade::Shadow, Shade::Highlight}, {Shade::Black, Shade::Face}}, 0};
    case TLabel3DBorder::bsFrame:
        return {{{Shade::Shadow, Shade::Highlight}, {Shade::Highlight, Shade::Shadow}}, 0};
    case TLabel3DBorder::bsRaisedFrame:
        return {{{Shade::Highlight, Shade::Shadow}, {Shade::Shadow, Shade::Highlight}}, 0};
    }
    // Reached only by a value outside the enumeration, which is treated as bsNone.
    return {{}, 2};
}

QColor ColorOf(Shade s, const QPalette& p) {
    switch (s) {
    case Shade::Shadow:
        return p.color(QPalette::Dark);
    case Shade::Highlight:
        return p.color(QPalette::Light);
    case Shade::Black:
        return Qt::black;
    case Shade::Face:
        return p.color(QPalette::Button);
    }
    return Qt::black;
}

// One pixel wide: top row and left column in one colour, right column and bottom row in the other
// (which owns the top-right and bottom-left corners).
void DrawFrame(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // Frames shrink by a pixel on each side, so a very small label runs out of room: 2 pixels wide
    // leaves 0 for the second frame.
    if (r.width() <= 0 || r.height() <= 0) {
        return;
    }
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
}

// Distance from the label's edge to the text, with one pixel added: bsLight gives 1 + 1 + 1 = 3.
int TotalInset(TLabel3DBorder::TBorderStyle style) {
    const StyleFrames f = FramesOf(style);
    return static_cast<int>(f.frames.size()) + f.inset + 1;
}

} // namespace

TLabel3DBorder::TLabel3DBorder(QWidget* parent) : QLabel(parent) {
    resize(84, 21);
}

void TLabel3DBorder::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    update();
}

void TLabel3DBorder::SetVerticalAlign(TVerticalAlign align) {
    verticalAlign_ = align;
    update();
}

void TLabel3DBorder::SetTransparent(bool transparent) {
    transparent_ = transparent;
    update();
}

// An invalid color_ means the palette's window colour, so SetColor with an invalid colour returns
// to it.
QColor TLabel3DBorder::Color() const {
    return color_.isValid() ? color_ : palette().color(QPalette::Window);
}

void TLabel3DBorder::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void TLabel3DBorder::SetShowAccelChar(bool show) {
    showAccelChar_ = show;
    update();
}

// With an inset of 3, the initial 84 by 21 leaves 78 by 15 for the text.
QRect TLabel3DBorder::TextRect() const {
    const int inset = TotalInset(borderStyle_);
    return rect().adjusted(inset, inset, -inset, -inset);
}

int TLabel3DBorder::TextFlags() const {
    int flags = Qt::TextExpandTabs;
    if (wordWrap()) {
        flags |= Qt::TextWordWrap;
    }
    const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight) {
        flags |= Qt::AlignRight;
    } else if (h & Qt::AlignHCenter) {
        flags |= Qt::AlignHCenter;
    } else {
        // Takes whatever is neither right nor centred, including justified text.
        flags |= Qt::AlignLeft;
    }
    switch (verticalAlign_) {
    case vaTop:
        flags |= Qt::AlignTop;
        break;
    case vaCenter:
        // With TextSingleLine, line breaks in the caption count as spaces; only vaTop keeps them.
        flags |= Qt::AlignVCenter | Qt::TextSingleLine;
        break;
    case vaBottom:
        flags |= Qt::AlignBottom | Qt::TextSingleLine;
        break;
    }
    if (showAccelChar_) {
        flags |= Qt::TextShowMnemonic;
    }
    return flags;
}

QSize TLabel3DBorder::sizeHint() const {
    // Measured, an empty caption or a lone accelerator sign still takes the height of a line.
    QString measured = text();
    if (measured.isEmpty() || (showAccelChar_ && measured == QStringLiteral("&"))) {
        measured += u' ';
    }
    const int inset = TotalInset(borderStyle_);
    // Measures against the present width, so a word-wrapped caption gets a hint that changes with
    // it. The height of 10000 just leaves room for many lines.
    const QRect bounds =
        fontMetrics().boundingRect(QRect(0, 0, width() - 2 * inset, 10000), TextFlags(), measured);
    return {bounds.width() + 2 * inset, bounds.height() + 2 * inset};
}

// Lets a layout shrink the label to nothing, whatever its caption.
QSize TLabel3DBorder::minimumSizeHint() const {
    return {0, 0};
}

// QLabel's own painting is not called, so only what is drawn here appears. The order matters: the
// background would cover frames or text drawn before it.
void TLabel3DBorder::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QRect r = rect();
    if (!transparent_) {
        painter.fillRect(r, Color());
    }
    const StyleFrames f = FramesOf(borderStyle_);
    const QPalette& pal = palette();
    for (const Frame& frame : f.frames) {
        DrawFrame(painter, r, ColorOf(frame.topLeft, pal), ColorOf(frame.bottomRight, pal));
        // Moves inwards so that the next frame lies inside this one; the text area is computed
        // separately from the full rectangle.
        r.adjust(1, 1, -1, -1);
    }
    painter.setFont(font());
    // Naming the Active group keeps an enabled caption's colour the same when the window loses
    // focus.
    painter.setPen(isEnabled() ? pal.color(QPalette::Active, QPalette::WindowText)
                               : pal.color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(TextRect(), TextFlags(), text());
}

} // namespace km
