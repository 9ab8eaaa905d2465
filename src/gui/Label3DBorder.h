#pragma once

#include <QColor>
#include <QLabel>

namespace km {

// A label that draws a 3-D border of its own and can place one line of text top, centre or bottom.
// It does not size itself to its text; a new one is 84 x 21 pixels without a border.
class TLabel3DBorder : public QLabel {
    Q_OBJECT
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(TVerticalAlign VerticalAlign READ VerticalAlign WRITE SetVerticalAlign)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)

public:
    enum TBorderStyle { bsNone, bsLight, bsMedium, bsHeavy, bsFrame, bsRaisedFrame };
    Q_ENUM(TBorderStyle)
    enum TVerticalAlign { vaTop, vaCenter, vaBottom };
    Q_ENUM(TVerticalAlign)

    explicit TLabel3DBorder(QWidget* parent = nullptr);

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TVerticalAlign VerticalAlign() const { return verticalAlign_; }
    void SetVerticalAlign(TVerticalAlign align);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    // The fill behind the text; the palette's window colour until set.
    QColor Color() const;
    void SetColor(const QColor& color);
    // On: "&x" underlines x and "&&" shows one "&". Off: every "&" shows as it is.
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool show);

    // The rectangle the caption is drawn in: the client rectangle less the border and its inset.
    QRect TextRect() const;
    // The Qt text flags the caption is drawn with.
    int TextFlags() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBorderStyle borderStyle_ = bsNone;
    TVerticalAlign verticalAlign_ = vaTop;
    bool transparent_ = false;
    bool showAccelChar_ = true;
    QColor color_;
};

} // namespace km
