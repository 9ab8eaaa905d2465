#pragma once

#include <optional>
#include <string>

namespace km {

// The identification dialog: shows itself modally for at most `sekunder` seconds. The typed code when
// closed with OK; nothing when cancelled, closed with Esc or timed out.
class IdentificationPrompt {
public:
    virtual ~IdentificationPrompt() = default;
    virtual std::optional<std::string> AskCode(int sekunder) = 0;
};

} // namespace km
