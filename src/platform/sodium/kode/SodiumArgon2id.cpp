// The module with libsodium: Argon2id password hashes.

#include <cstring>

#include <sodium.h>

#include "platform/sodium/Argon2id.h"

namespace {

class SodiumArgon2id : public km::platform::Argon2id {
public:
    std::string Hash(const std::string& text, unsigned long long ops, std::size_t mem) const override {
        char out[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str_alg(out, text.data(), text.size(), ops, mem, crypto_pwhash_ALG_ARGON2ID13) !=
            0) {
            return {};
        }
        // The library fills the rest of the buffer with zeros; only the text before them is kept.
        return std::string(out, strnlen(out, sizeof out));
    }

    bool Verify(const std::string& hash, const std::string& text) const override {
        // One byte must remain for the terminating zero in buf, because the library reads the hash
        // as a C string.
        if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) {
            return false;
        }
        char buf[crypto_pwhash_STRBYTES] = {};
        std::memcpy(buf, hash.data(), hash.size());
        return crypto_pwhash_str_verify(buf, text.data(), text.size()) == 0;
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) const km::platform::Argon2id* km_argon2id() {
    // sodium_init gives 1 when it has already run, so only a negative result is a failure. The
    // outcome is kept, and later calls do not try again.
    static const bool startet = sodium_init() >= 0;
    static const SodiumArgon2id argon2id;
    return startet ? &argon2id : nullptr;
}
