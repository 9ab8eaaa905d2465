// The stretch search on this machine's real fonts: it must find what trying every stretch finds.
#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

#include "gui/SkriftCache.h"
#include "gui/SmalSkrift.h"

namespace km::gui {
namespace {

// Every stretch tried from the widest, as the labels were fitted before the search halved.
int HeleVejen(const QFont& f, const std::vector<Plads>& pladser) {
    for (int s = kBredesteStraekning; s > kSmalleste; --s) {
        QFont ved = f;
        ved.setStretch(s);
        const QFontMetrics fm(ved);
        bool passer = true;
        for (const Plads& p : pladser) {
            passer = passer && fm.horizontalAdvance(p.tekst) <= p.room;
        }
        if (passer) {
            return s;
        }
    }
    return kSmalleste;
}

QFont Skrift(const QString& familie, int px, bool fed = false) {
    QFont f = familie.isEmpty() ? QApplication::font() : QFont(familie);
    f.setPixelSize(px);
    f.setBold(fed);
    return f;
}

TEST(SmalSkriftTest, TheSearchFindsWhatTryingEveryStretchFinds) {
    struct Case {
        const char* what;
        QFont skrift;
        std::vector<QString> tekster;
    } const cases[] = {
        {"the strip's values", Skrift({}, 12), {QStringLiteral("00:00:00"), QStringLiteral("999,99")}},
        {"the strip's captions", Skrift({}, 11), {QStringLiteral("Samlet beløb:"), QStringLiteral("Tid:")}},
        {"bold", Skrift({}, 12, true), {QStringLiteral("00:00:00")}},
        {"large", Skrift({}, 20), {QStringLiteral("Samlet tid:")}},
        {"serif", Skrift(QStringLiteral("DejaVu Serif"), 12), {QStringLiteral("Rest, aften:")}},
        {"monospace", Skrift(QStringLiteral("DejaVu Sans Mono"), 12), {QStringLiteral("00:00:00")}},
        {"a family without a condensed face",
         Skrift(QStringLiteral("Nimbus Roman"), 13),
         {QStringLiteral("Beløb:")}},
    };
    for (const Case& c : cases) {
        const int bredde = QFontMetrics(c.skrift).horizontalAdvance(c.tekster.front());
        // Rooms from far too small to wide enough at 100, so the answer runs through every face.
        for (int room = bredde / 3; room <= bredde + 2; ++room) {
            std::vector<Plads> pladser;
            for (std::size_t i = 0; i < c.tekster.size(); ++i) {
                pladser.push_back({c.tekster[i], room + static_cast<int>(i) * 3});
            }
            SCOPED_TRACE(testing::Message() << c.what << ", room " << room);
            ASSERT_EQ(FindStraekning(c.skrift, pladser), HeleVejen(c.skrift, pladser));
        }
    }
}

} // namespace
} // namespace km::gui
