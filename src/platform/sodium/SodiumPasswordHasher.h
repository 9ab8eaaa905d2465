#pragma once

#include <cstddef>
#include <string>

#include "platform/sodium/Argon2id.h"
#include "settings/PasswordHasher.h"

namespace km {
class Dialogs;
}

namespace km::platform {

// Argon2id password hashes (libsodium crypto_pwhash_str): salted, slow, self-describing. libsodium is
// loaded from its module at the first hash or check. Without the module nothing is hashed and no password
// is accepted; dialogs, when given, is told once.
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

    explicit SodiumPasswordHasher(Limits limits = Interactive(), Dialogs* dialogs = nullptr,
                                  std::string modul = kKodeModul);

    std::string Hash(const std::string& text) const override;
    bool Verify(const std::string& hash, const std::string& text) const override;

private:
    const Argon2id* Modul() const;

    Limits limits_;
    Dialogs* dialogs_;
    std::string modul_;
    mutable const Argon2id* argon2id_ = nullptr;
    mutable bool meldt_ = false;
};

} // namespace km::platform
