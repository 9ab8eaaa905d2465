#pragma once

// The ports of the core as the command line fills them: message boxes on stderr, the clock.

#include <optional>
#include <string>

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "platform/posix/SystemClock.h"

namespace km::cli {

// Message boxes become lines on stderr; questions get their default answer.
class StderrDialogs : public Dialogs {
public:
    DlgAnswer Message(const std::string& text, const std::string& title, DlgButtons buttons, DlgIcon icon,
                      DlgAnswer defaultAnswer) override;
    int shown = 0;
};

// The wall clock, or a fixed moment when the caller asks for one.
class PricingClock : public Clock {
public:
    explicit PricingClock(std::optional<TDateTime> fixed) : fixed_(fixed) {}
    std::int64_t TickCount() const override { return real_.TickCount(); }
    TDateTime Now() const override { return fixed_ ? *fixed_ : real_.Now(); }

private:
    platform::SystemClock real_;
    std::optional<TDateTime> fixed_;
};

} // namespace km::cli
