/*
 * Types each row's text into one field of a newly built edit dialog and compares what Felter()
 * returns with the expected date or time. A new dialog per row keeps one case's typing out of the
 * next. The default locale is Danish while the rows run, and the former one is put back after the
 * loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLocale>
#include <QTest>
#include <QTimeEdit>

#include "common/DateTime.h"
#include "gui/QtDato.h"
#include "gui/TfrmRedOpkald.h"

namespace km::gui {
namespace {

struct Tastning {
    const char* felt;
    const char* taster;
    QDateTime ventet; // the date of a date field, the time of a time field
};

// A date or a time typed whole, with the separators or without, is taken as typed.
TEST(TfrmRedOpkald, DateAndDurationAreTakenAsTypedWithOrWithoutSeparators) {
    const QLocale foer;
    QLocale::setDefault(QLocale(QLocale::Danish, QLocale::Denmark));
    const Tastning kTilfaelde[] = {
        {"dtpDato", "15.12.2026", QDateTime(QDate(2026, 12, 15), QTime())},
        {"dtpDato", "15122026", QDateTime(QDate(2026, 12, 15), QTime())},
        {"dtpDato", "03.01.2027", QDateTime(QDate(2027, 1, 3), QTime())},
        {"dtpTid", "00:45:00", QDateTime(QDate(), QTime(0, 45, 0))},
        {"dtpTid", "004500", QDateTime(QDate(), QTime(0, 45, 0))},
        {"dtpTid", "01:02:03", QDateTime(QDate(), QTime(1, 2, 3))},
        {"dtpKl", "23:59", QDateTime(QDate(), QTime(23, 59))},
    };
    for (const Tastning& t : kTilfaelde) {
        OpkaldFelter f;
        // No row expects this date, so a date field that ignored the keys would fail rather than
        // match by chance.
        f.Dato = EncodeDate(1999, 1, 1);
        TfrmRedOpkald dlg("Rediger opkald", f, {}, {});
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        auto* felt = dlg.findChild<QDateTimeEdit*>(QString::fromLatin1(t.felt));
        ASSERT_NE(felt, nullptr) << t.felt;
        felt->setFocus();
        // Typing has to begin in the first section: 15122026 then fills day 15, month 12 and year
        // 2026 in turn.
        felt->setSelectedSection(felt->sectionAt(0));
        QTest::keyClicks(felt, QString::fromLatin1(t.taster));
        const OpkaldFelter ud = dlg.Felter();
        // Rows built with QDate() have no valid date and are compared by time only.
        if (t.ventet.date().isValid()) {
            EXPECT_EQ(TilQDate(ud.Dato), t.ventet.date()) << t.taster;
        } else {
            const TDateTime v = std::string(t.felt) == "dtpKl" ? ud.Kl : ud.Varighed;
            EXPECT_EQ(TilQTime(v), t.ventet.time()) << t.felt << " " << t.taster;
        }
    }
    QLocale::setDefault(foer);
}

} // namespace
} // namespace km::gui
