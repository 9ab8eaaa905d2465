// The machine's clock without Qt: the local date-time must be the one QDateTime reports, in every zone.
#include <gtest/gtest.h>

#include <time.h>

#include <QDateTime>

#include "platform/posix/SystemClock.h"
#include "support/ScopedEnv.h"

namespace {

// Splits Qt's local time into fields and joins them again as a TDateTime, so both clocks are
// compared as the same kind of local wall-clock number.
km::TDateTime QtNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return km::EncodeDate(d.year(), d.month(), d.day()) +
           km::EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

TEST(SystemClock, LocalTimeIsTheOneQtReportsInEachZone) {
    for (const char* zone :
         {"UTC", "Europe/Copenhagen", "America/New_York", "Asia/Kolkata", "Pacific/Chatham"}) {
        km::test::ScopedEnv env;
        env.Set("TZ", zone);
        tzset();
        const km::platform::SystemClock clock;
        // Our reading is taken between two of Qt's and must lie within them; the limit of 1.0 /
        // 86400 day, one second, keeps that window narrow.
        const km::TDateTime before = QtNow();
        const km::TDateTime ours = clock.Now();
        const km::TDateTime after = QtNow();
        EXPECT_LE(before, ours) << zone;
        EXPECT_LE(ours, after) << zone;
        EXPECT_LT(after - before, 1.0 / 86400) << zone;
    }
    // The last env has gone out of scope, so the C library must read TZ again.
    tzset();
}

} // namespace
