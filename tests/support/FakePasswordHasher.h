/*
 * Hashes and checks passwords quickly for tests, with the salt kept inside the hash text so that
 * Verify can work the sum out again from the hash and the typed text alone.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "settings/PasswordHasher.h"

namespace km::test {

// A fast salted one-way stand-in for the slow hash: "fake$<salt>$<fnv1a of salt+text>".
class FakePasswordHasher : public PasswordHasher {
public:
    std::string Hash(const std::string& text) const override {
        // The counter gives each call its own salt, so the same text hashed twice by one object
        // gives two different strings, both of which Verify accepts.
        const std::string salt = std::to_string(++salt_);
        return "fake$" + salt + "$" + Fnv(salt + "|" + text);
    }
    bool Verify(const std::string& hash, const std::string& text) const override {
        ++verifies;
        const auto a = hash.find('$');
        const auto b = hash.find('$', a + 1);
        // Text without the prefix or the second dollar sign is refused, not parsed.
        if (hash.rfind("fake$", 0) != 0 || b == std::string::npos) {
            return false;
        }
        return hash.substr(b + 1) == Fnv(hash.substr(a + 1, b - a - 1) + "|" + text);
    }
    mutable int verifies = 0;

private:
    static std::string Fnv(const std::string& s) {
        std::uint64_t h = 1469598103934665603ull;
        for (const unsigned char c : s) {
            h = (h ^ c) * 1099511628211ull;
        }
        // Sixteen hex digits and the closing zero.
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
        return buf;
    }
    mutable int salt_ = 0;
};

} // namespace km::test
