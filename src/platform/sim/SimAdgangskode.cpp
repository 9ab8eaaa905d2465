// The simulated network's password hashes, through the password module.

// Only its limits' constants: the library itself is in the module.
#include <sodium.h>

#include "platform/sim/SimNetworkFile.h"
#include "platform/sodium/Argon2id.h"

namespace km::platform::sim {

namespace {

const Argon2id* KodeModul() {
    static const Argon2id* const argon2id = LaesKodeModul();
    return argon2id;
}

} // namespace

std::string HashPassword(const std::string& password) {
    // A simulator's check, not a vault: cheap limits keep dialing fast and memory small.
    const Argon2id* argon2id = KodeModul();
    return argon2id != nullptr
               ? argon2id->Hash(password, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN)
               : std::string();
}

bool CheckPassword(const std::string& hash, const std::string& password) {
    const Argon2id* argon2id = KodeModul();
    return argon2id != nullptr && argon2id->Verify(hash, password);
}

} // namespace km::platform::sim
