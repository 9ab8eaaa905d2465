#include "platform/sodium/SodiumPasswordHasher.h"

#include <cstring>
#include <stdexcept>

#include <sodium.h>

namespace km::platform {

namespace {

void SikrSodium() {
    static const int ok = sodium_init();
    if (ok < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

} // namespace

SodiumPasswordHasher::Limits SodiumPasswordHasher::Interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

SodiumPasswordHasher::Limits SodiumPasswordHasher::Cheapest() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

SodiumPasswordHasher::SodiumPasswordHasher(Limits limits) : limits_(limits) {
    SikrSodium();
}

std::string SodiumPasswordHasher::Hash(const std::string& text) const {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, text.data(), text.size(), limits_.ops, limits_.mem,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return {};
    }
    return std::string(out, strnlen(out, sizeof out));
}

bool SodiumPasswordHasher::Verify(const std::string& hash, const std::string& text) const {
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) {
        return false;
    }
    char buf[crypto_pwhash_STRBYTES] = {};
    std::memcpy(buf, hash.data(), hash.size());
    return crypto_pwhash_str_verify(buf, text.data(), text.size()) == 0;
}

} // namespace km::platform
