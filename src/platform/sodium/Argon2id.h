#pragma once

// Argon2id through libsodium, which lives in a module of its own (sodium/kode/), loaded at the first
// password hashed or checked: the programs start without libsodium.

#include <cstddef>
#include <string>

namespace km::platform {

class Argon2id {
public:
    virtual ~Argon2id() = default;
    // A self-describing hash text; empty when hashing failed (out of memory).
    virtual std::string Hash(const std::string& text, unsigned long long ops, std::size_t mem) const = 0;
    // False for a text that did not give hash, and for an empty or malformed hash.
    virtual bool Verify(const std::string& hash, const std::string& text) const = 0;
};

// The module's one entry point: its one instance, nothing when libsodium cannot start.
using HentArgon2id = const Argon2id* (*)();
inline constexpr const char* kHentArgon2id = "km_argon2id";
inline constexpr const char* kKodeModul = "kaldometer-kode.so";

// The module's instance, or nothing (and a warning) when the module is missing.
const Argon2id* LaesKodeModul(const char* modul = kKodeModul);

} // namespace km::platform
