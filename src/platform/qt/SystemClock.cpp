/*
 * Supplies a monotonic millisecond counter for measuring intervals and the local wall-clock time
 * as a TDateTime.
 */
#include "platform/qt/SystemClock.h"

#include <QDateTime>

#include <chrono>

namespace km::platform {

std::int64_t SystemClock::TickCount() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TDateTime SystemClock::Now() const {
    // Read once, so that date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return EncodeDate(d.year(), d.month(), d.day()) + EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

} // namespace km::platform
