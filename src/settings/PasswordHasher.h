#pragma once

#include <string>

namespace km {

// One-way storage of user passwords: a salted, deliberately slow hash that reveals nothing of the text.
class PasswordHasher {
public:
    virtual ~PasswordHasher() = default;
    // A self-describing hash text (algorithm, parameters, salt). Empty when hashing failed (out of memory).
    virtual std::string Hash(const std::string& text) const = 0;
    // True when text is the one that gave hash. False for an empty or malformed hash.
    virtual bool Verify(const std::string& hash, const std::string& text) const = 0;
};

} // namespace km
