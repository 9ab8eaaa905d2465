/*
 * Checks shortening by whole words against widths measured with the same font, so no pixel width
 * is written into the cases.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "gui/OrdAfkortetEtiket.h"

namespace km::gui {
namespace {

TEST(AfkortVedOrd, KeepsWholeWordsAndMarksWhatIsLeftOut) {
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics fm(font);
    const QString tekst = QStringLiteral("Dobbeltklik på en forbindelse for at kalde op");
    auto w = [&](const char* s) { return fm.horizontalAdvance(QString::fromUtf8(s)); };
    struct Case {
        int width;
        const char* expected;
    };
    // One pixel short of the full text costs the last word; room for "k…" still drops "kalde"
    // whole, and when not even the first word fits the mark stands alone.
    const Case cases[] = {
        {w("Dobbeltklik på en forbindelse for at kalde op"), "Dobbeltklik på en forbindelse for at kalde op"},
        {w("Dobbeltklik på en forbindelse for at kalde op") - 1,
         "Dobbeltklik på en forbindelse for at kalde…"},
        {w("Dobbeltklik på en forbindelse for at k…"), "Dobbeltklik på en forbindelse for at…"},
        {w("Dobbeltklik…"), "Dobbeltklik…"},
        {w("Dobbeltklik…") - 1, "…"},
        {0, "…"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AfkortVedOrd(tekst, fm, c.width).toStdString(), c.expected) << c.width;
    }
    // An empty text has nothing left out, so it gets no mark even at width 0.
    EXPECT_EQ(AfkortVedOrd(QString(), fm, 0), QString());
}

} // namespace
} // namespace km::gui
