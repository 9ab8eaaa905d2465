#pragma once

#include <cstddef>
#include <string>

#include "settings/PasswordHasher.h"

namespace km::platform {

// Argon2id password hashes (libsodium crypto_pwhash_str): salted, slow, self-describing.
class SodiumPasswordHasher : public PasswordHasher {
public:
    struct Limits {
        unsigned long long ops;
        std::size_t mem;
    };
    // What the program uses: libsodium's interactive limits.
    static Limits Interactive();
    // The smallest limits libsodium accepts: the same algorithm, fast enough for many test cases.
    static Limits Cheapest();

    explicit SodiumPasswordHasher(Limits limits = Interactive());

    std::string Hash(const std::string& text) const override;
    bool Verify(const std::string& hash, const std::string& text) const override;

private:
    Limits limits_;
};

} // namespace km::platform
