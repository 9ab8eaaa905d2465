/*
 * Hashes and checks passwords by passing both jobs to an Argon2id instance fetched on demand. Hash
 * and Verify each go through Modul, which keeps the instance once found and tells the user when
 * there is none. A null from it becomes an empty hash or a refused password.
 */
#include "platform/sodium/SodiumPasswordHasher.h"

#include "common/Tekst.h"

#include <cstdio>
#include <utility>

// Only its limits' constants: the library itself is in the module.
#include <sodium.h>

#include "common/Dialogs.h"
#include "platform/Modul.h"

namespace km::platform {

const Argon2id* LaesKodeModul(const char* modul) {
    if (const auto hent = reinterpret_cast<HentArgon2id>(ModulSymbol(modul, kHentArgon2id))) {
        // A missing entry point falls through silently here; only one that returns nothing is
        // reported below.
        if (const Argon2id* argon2id = hent()) {
            return argon2id;
        }
        std::fprintf(stderr, "kaldometer: libsodium could not be initialised\n");
    }
    return nullptr;
}

SodiumPasswordHasher::Limits SodiumPasswordHasher::Interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

SodiumPasswordHasher::Limits SodiumPasswordHasher::Cheapest() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

SodiumPasswordHasher::SodiumPasswordHasher(Limits limits, Dialogs* dialogs, std::string modul)
    : limits_(limits), dialogs_(dialogs), modul_(std::move(modul)) {}

const Argon2id* SodiumPasswordHasher::Modul() const {
    // Only success is kept: after a failed load the next call tries again.
    if (argon2id_ == nullptr) {
        argon2id_ = LaesKodeModul(modul_.c_str());
    }
    if (argon2id_ == nullptr && dialogs_ != nullptr && !meldt_) {
        // Set before the message is shown, so a call that comes back here meanwhile opens no
        // second one.
        meldt_ = true;
        dialogs_->Message(
            Udfyld(Tr("SodiumPasswordHasher",
                      "Adgangskoder kan hverken kontrolleres eller gemmes, fordi programdelen %1 "
                      "mangler. Ingen adgangskode godtages, før Kaldometer er installeret igen."),
                   {modul_}),
            Tr("SodiumPasswordHasher", "Adgangskode"), DlgButtons::Ok, DlgIcon::Error);
    }
    return argon2id_;
}

std::string SodiumPasswordHasher::Hash(const std::string& text) const {
    const Argon2id* argon2id = Modul();
    return argon2id != nullptr ? argon2id->Hash(text, limits_.ops, limits_.mem) : std::string();
}

// Takes no limits, unlike Hash: the hash text carries its own.
bool SodiumPasswordHasher::Verify(const std::string& hash, const std::string& text) const {
    const Argon2id* argon2id = Modul();
    return argon2id != nullptr && argon2id->Verify(hash, text);
}

} // namespace km::platform
