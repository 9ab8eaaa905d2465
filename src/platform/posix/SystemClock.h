#pragma once

#include "common/Clock.h"

namespace km::platform {

// The machine's clock: a monotonic millisecond count and the local date-time.
class SystemClock : public Clock {
public:
    std::int64_t TickCount() const override;
    TDateTime Now() const override;
};

} // namespace km::platform
