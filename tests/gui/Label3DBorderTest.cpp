/*
 * Renders the label into an image and reads single pixels or the bounds of its text, so frames,
 * alignment, transparency and accelerator signs are checked by what is painted. The fixture gives
 * the palette roles colours of their own, which lets a pixel tell which role drew it. Render
 * paints the label over a known background, and InkBounds finds where text of one colour landed.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "gui/Label3DBorder.h"

namespace km {
namespace {

constexpr QRgb kFill = 0xFF20C040;   // the label's Color
constexpr QRgb kBehind = 0xFF4050E0; // what lies under a transparent label

QImage Render(TLabel3DBorder& label) {
    QImage img(label.size(), QImage::Format_ARGB32);
    // The image starts out in kBehind, so a pixel the label leaves alone can be told from one it
    // fills with kFill.
    img.fill(kBehind);
    label.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

// Rows and columns that hold a pixel of the text colour.
QRect InkBounds(const QImage& img, QRgb ink) {
    QRect r;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // Exact match: smoothed glyph edges blended with the background do not count. With no
            // match the rectangle stays empty, which the tests use to show that no text was drawn
            // in that colour.
            if (img.pixel(x, y) == ink) {
                r |= QRect(x, y, 1, 1);
            }
        }
    }
    return r;
}

class TLabel3DBorderTest : public ::testing::Test {
protected:
    TLabel3DBorder label;
    QPalette pal;
    void SetUp() override {
        pal = label.palette();
        // Distinct shades, so every pixel says which one it is.
        pal.setColor(QPalette::Dark, QColor(0xFF808080));
        pal.setColor(QPalette::Light, QColor(0xFFFFFFFF));
        pal.setColor(QPalette::Button, QColor(0xFFC0C0C0));
        pal.setColor(QPalette::WindowText, QColor(0xFFFF0000));
        // Has to follow the line above, since setColor without a group sets the disabled colour
        // too and would overwrite this one.
        pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xFF00FFFF));
        label.setPalette(pal);
        label.SetColor(QColor(kFill));
    }
};

TEST_F(TLabel3DBorderTest, NewLabelIs84By21WithoutBorder) {
    TLabel3DBorder fresh;
    EXPECT_EQ(fresh.size(), QSize(84, 21));
    EXPECT_EQ(fresh.BorderStyle(), TLabel3DBorder::bsNone);
    EXPECT_EQ(fresh.VerticalAlign(), TLabel3DBorder::vaTop);
    fresh.setText(QStringLiteral("En meget lang tekst, som ikke får mærkaten til at vokse"));
    EXPECT_EQ(fresh.size(), QSize(84, 21));

    const QImage img = Render(label);
    EXPECT_EQ(img.pixel(0, 0), kFill);
    // The last pixel of an 84 by 21 label is (83, 20); with no border the fill reaches both
    // corners.
    EXPECT_EQ(img.pixel(83, 20), kFill);
}

TEST_F(TLabel3DBorderTest, EachStyleDrawsItsFramesOutsideFirst) {
    const QRgb sh = 0xFF808080, hi = 0xFFFFFFFF, bk = 0xFF000000, fa = 0xFFC0C0C0;
    struct Case {
        TLabel3DBorder::TBorderStyle style;
        // top-left and bottom-right colour of the outer and the inner ring (inner: kFill when none)
        QRgb outerTL, outerBR, innerTL, innerBR;
    };
    // Styles with one ring expect kFill inside it, which shows that no second ring is drawn.
    const Case cases[] = {
        {TLabel3DBorder::bsLight, sh, hi, kFill, kFill}, {TLabel3DBorder::bsMedium, bk, hi, kFill, kFill},
        {TLabel3DBorder::bsHeavy, sh, hi, bk, fa},       {TLabel3DBorder::bsFrame, sh, hi, hi, sh},
        {TLabel3DBorder::bsRaisedFrame, hi, sh, sh, hi},
    };
    for (const Case& c : cases) {
        label.SetBorderStyle(c.style);
        const QImage img = Render(label);
        SCOPED_TRACE(c.style);
        EXPECT_EQ(img.pixel(0, 0), c.outerTL);
        EXPECT_EQ(img.pixel(40, 0), c.outerTL);
        EXPECT_EQ(img.pixel(0, 10), c.outerTL);
        EXPECT_EQ(img.pixel(83, 10), c.outerBR);
        EXPECT_EQ(img.pixel(40, 20), c.outerBR);
        EXPECT_EQ(img.pixel(83, 0), c.outerBR); // corners belong to the bottom-right colour
        EXPECT_EQ(img.pixel(0, 20), c.outerBR);
        EXPECT_EQ(img.pixel(1, 1), c.innerTL);
        EXPECT_EQ(img.pixel(40, 1), c.innerTL);
        EXPECT_EQ(img.pixel(82, 10), c.innerBR);
        EXPECT_EQ(img.pixel(40, 19), c.innerBR);
        // Rings lie at 0 and 1, so (2, 2) is the first pixel inside the thickest border.
        EXPECT_EQ(img.pixel(2, 2), kFill);
    }
}

TEST_F(TLabel3DBorderTest, TextStaysThreePixelsInsideAndFollowsTheVerticalAlignment) {
    label.resize(200, 40);
    label.setText(QStringLiteral("Kaldometer"));
    label.SetBorderStyle(TLabel3DBorder::bsHeavy);
    const QRgb ink = 0xFFFF0000;

    label.SetVerticalAlign(TLabel3DBorder::vaTop);
    const QRect top = InkBounds(Render(label), ink);
    label.SetVerticalAlign(TLabel3DBorder::vaCenter);
    const QRect centre = InkBounds(Render(label), ink);
    label.SetVerticalAlign(TLabel3DBorder::vaBottom);
    const QRect bottom = InkBounds(Render(label), ink);

    ASSERT_FALSE(top.isEmpty());
    EXPECT_GE(top.left(), 3);
    EXPECT_GE(top.top(), 3);
    // Rows run from 0 to 39, so three free pixels at the bottom put the last ink at 36 or above.
    EXPECT_LE(bottom.bottom(), 40 - 1 - 3);
    EXPECT_LT(top.top(), centre.top());
    EXPECT_LT(centre.top(), bottom.top());
    // Centred: as far from the top as from the bottom, within a pixel or two of glyph shape.
    EXPECT_NEAR(centre.top() - 0, 40 - 1 - centre.bottom(), 3);

    label.setAlignment(Qt::AlignRight);
    const QRect right = InkBounds(Render(label), ink);
    EXPECT_LE(right.right(), 200 - 1 - 3);
    EXPECT_GT(right.left(), top.left() + 50);
}

TEST_F(TLabel3DBorderTest, TransparentKeepsWhatIsBehindAndDisabledUsesGreyText) {
    label.SetTransparent(true);
    label.setText(QStringLiteral("Tekst"));
    QImage img = Render(label);
    // Without a border and with a short text at the top left, this spot shows the background, not
    // kFill.
    EXPECT_EQ(img.pixel(80, 18), kBehind);
    EXPECT_FALSE(InkBounds(img, 0xFFFF0000).isEmpty());

    label.setEnabled(false);
    img = Render(label);
    // Disabling switches to the palette's disabled group: no red is left and the text is cyan.
    EXPECT_TRUE(InkBounds(img, 0xFFFF0000).isEmpty());
    EXPECT_FALSE(InkBounds(img, 0xFF00FFFF).isEmpty());
}

TEST_F(TLabel3DBorderTest, AccelCharIsInterpretedOnlyWhenAsked) {
    label.resize(300, 21);
    label.setText(QStringLiteral("&&&&&&&&"));
    label.SetShowAccelChar(true); // "&&" shows one "&": four signs
    const int narrow = InkBounds(Render(label), 0xFFFF0000).width();
    label.SetShowAccelChar(false); // all eight
    const int wide = InkBounds(Render(label), 0xFFFF0000).width();
    // Eight signs should be about twice as wide as four; asking for half as wide again leaves room
    // for glyph spacing: for 40 pixels, more than 60.
    EXPECT_GT(wide, narrow * 3 / 2);
    EXPECT_EQ(label.TextFlags() & Qt::TextShowMnemonic, 0);
}

TEST_F(TLabel3DBorderTest, AnEmptyCaptionIsMeasuredAsOneLine) {
    label.setText(QString());
    // One line of the font plus three pixels above and three below.
    EXPECT_GE(label.sizeHint().height(), label.fontMetrics().height() + 6);
    label.setText(QStringLiteral("&"));
    EXPECT_GE(label.sizeHint().height(), label.fontMetrics().height() + 6);
}

} // namespace
} // namespace km
