/*
 * Checks how a QLocale becomes the Regional settings used by the core formatter, and how Qt's date
 * and time patterns become Delphi ones. The fixture tests set a default locale, build a Regional
 * from it and compare formatted text with fixed strings or with Qt's own output. The table test
 * calls the two pattern translators directly, so it needs no locale and no fixture.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "common/Regional.h"
#include "platform/qt/RegionalFromLocale.h"

namespace km::platform {
namespace {

// Restores the default locale that a test changed.
class RegionalFromLocaleTest : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(saved_); }

private:
    // A default-constructed QLocale copies the current default. The fixture is built before the
    // test body runs, so this holds the locale from before the change.
    QLocale saved_;
};

TEST_F(RegionalFromLocaleTest, DanishLocaleFormatsLikeTheDanishDesktop) {
    QLocale::setDefault(QLocale(QLocale::Danish, QLocale::Denmark));
    const Regional r = RegionalFromLocale(QLocale());
    const TDateTime dt = EncodeDateTime(2001, 3, 4, 9, 5, 7); // a Sunday

    // Qt numbers the days from Monday = 1 to Sunday = 7, while the Regional arrays begin with
    // Sunday at index 0.
    EXPECT_EQ(r.shortDayNames[0], QLocale().dayName(7, QLocale::ShortFormat).toStdString());
    EXPECT_EQ(r.longDayNames[0], "søndag");
    EXPECT_EQ(r.longDayNames[6], "lørdag");
    EXPECT_EQ(r.longMonthNames[0], "januar");
    EXPECT_EQ(r.longMonthNames[11], "december");
    // The core formatter gives what Qt itself gives for the same moment.
    const QDateTime q(QDate(2001, 3, 4), QTime(9, 5, 7));
    EXPECT_EQ(DateToStr(dt, r), QLocale().toString(q.date(), QLocale::ShortFormat).toStdString());
    EXPECT_EQ(r.timeSeparator, ".");
    EXPECT_EQ(TimeToStr(dt, r), "09.05.07");
    EXPECT_EQ(FormatDateTime("dddd d. mmmm", dt, r), "søndag 4. marts");
}

TEST_F(RegionalFromLocaleTest, UsLocaleDropsAmPmAndZoneAndKeepsOrder) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Regional r = RegionalFromLocale(QLocale());
    const TDateTime dt = EncodeDateTime(2001, 3, 4, 21, 5, 7);

    EXPECT_EQ(r.dateSeparator, "/");
    EXPECT_EQ(r.timeSeparator, ":");
    EXPECT_EQ(r.shortDayNames[0], "Sun");
    EXPECT_EQ(r.shortDayNames[1], "Mon");
    EXPECT_EQ(r.longMonthNames[2], "March");
    EXPECT_EQ(DateToStr(dt, r), "3/4/01");
    // With the AM/PM mark dropped the hour must run to 24, otherwise 21:05 and 9:05 would look the
    // same.
    EXPECT_EQ(TimeToStr(dt, r), "21:05:07");
    // Reading a date back follows the month-first order.
    EXPECT_EQ(StrToDate("12/31/99", r), EncodeDate(1999, 12, 31));
}

TEST(DelphiFormat, QtFormatsTranslate) {
    // One pattern and its expected translation. The date flag picks the translator, and separator
    // is what must come out through the second argument.
    struct Case {
        const char* qt;
        const char* delphi;
        const char* separator;
        bool date;
    };
    // In dates the separator becomes "/" in the pattern and the real character is returned apart:
    // "dd.MM.yyyy" gives "dd/mm/yyyy" and ".". Patterns divided by spaces or quoted text return
    // "/". In times minutes become "nn", since "mm" means months, and AM/PM, zone and milliseconds
    // are dropped along with the space or dot beside them.
    const Case cases[] = {
        {"dd.MM.yyyy", "dd/mm/yyyy", ".", true},
        {"yyyy-MM-dd", "yyyy/mm/dd", "-", true},
        {"d MMM yyyy", "d mmm yyyy", "/", true},
        {"dd/MM/yy", "dd/mm/yy", "/", true},
        {"yyyy'年'M'月'd'日'", "yyyy\"年\"m\"月\"d\"日\"", "/", true},
        {"HH:mm:ss", "hh:nn:ss", ":", false},
        {"h:mm:ss AP t", "h:nn:ss", ":", false},
        {"HH 'h' mm", "hh \"h\" nn", ":", false},
        {"HH.mm.ss.zzz", "hh:nn:ss", ".", false},
        {"AP h:mm:ss", "h:nn:ss", ":", false},
    };
    for (const Case& c : cases) {
        std::string sep;
        const std::string got = c.date ? DelphiDateFormat(QString::fromUtf8(c.qt), &sep)
                                       : DelphiTimeFormat(QString::fromUtf8(c.qt), &sep);
        EXPECT_EQ(got, c.delphi) << c.qt;
        EXPECT_EQ(sep, c.separator) << c.qt;
    }
}

} // namespace
} // namespace km::platform
