#include <gtest/gtest.h>

#include <QDateEdit>
#include <QTimeEdit>

#include "gui/QtDato.h"
#include "gui/TfrmRedOpkald.h"

namespace km::gui {
namespace {

// The pickers show a moment split as the core splits it; the editing dialog and the settings dialog use
// the same helpers (one definition of them).
TEST(QtDato, DayAndTimeAreSplitAsTheCoreSplitsThem) {
    const struct {
        const char* navn;
        TDateTime t;
    } tilfaelde[] = {
        {"1 March 1999, 21:36", EncodeDateTime(1999, 3, 1, 21, 36, 0)},
        {"the day before day 0, 06:00", -1.25},
        {"a moment before midnight", EncodeDate(2000, 2, 29) + 0.99999999},
        {"29 February 2000", EncodeDate(2000, 2, 29)},
    };
    for (const auto& c : tilfaelde) {
        SCOPED_TRACE(c.navn);
        const CivilDate d = DecodeDate(c.t);
        const TimeOfDay tid = DecodeTime(c.t);
        EXPECT_EQ(TilQDate(c.t), QDate(d.year, d.month, d.day));
        EXPECT_EQ(TilQTime(c.t), QTime(tid.hour, tid.minute, tid.second));
        EXPECT_EQ(FraQDate(TilQDate(c.t)), DateOf(c.t));
        EXPECT_EQ(FraQTime(TilQTime(c.t)), EncodeTime(tid.hour, tid.minute, tid.second));

        OpkaldFelter f;
        f.Dato = c.t;
        f.Kl = c.t;
        TfrmRedOpkald red("Rediger opkald", f, {}, {});
        EXPECT_EQ(red.findChild<QDateEdit*>(QStringLiteral("dtpDato"))->date(), TilQDate(c.t));
        EXPECT_EQ(red.findChild<QTimeEdit*>(QStringLiteral("dtpKl"))->time(), TilQTime(c.t));
    }
}

} // namespace
} // namespace km::gui
