#pragma once

#include <cstdint>

#include "common/DateTime.h"

namespace km {

// The only source of time for core: a millisecond tick count that does not wrap, and the local date-time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t TickCount() const = 0;
    virtual TDateTime Now() const = 0;
    TDateTime Today() const { return DateOf(Now()); }
};

} // namespace km
