#include "platform/posix/SystemClock.h"

#include <time.h>

#include <algorithm>
#include <chrono>

namespace km::platform {

std::int64_t SystemClock::TickCount() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TDateTime SystemClock::Now() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const int msec = static_cast<int>(now.tv_nsec / 1'000'000);
    // A leap second (tm_sec 60) counts as the last second of its minute.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), msec);
}

} // namespace km::platform
