/*
 * Passes secrets on to a store that lives in a separately loaded module. Lager loads it at the
 * first operation and keeps it for the later ones; Store, Read and Delete build the key, convert
 * between std::string and QString, and report Unavailable when there is no store.
 */
#include "platform/keychain/SystemSecretStore.h"

#include <utility>

#include "common/Faelles.h"
#include "platform/Modul.h"

namespace km::platform {

SystemSecretStore::SystemSecretStore(QString service, int timeoutMs, std::string modul)
    : service_(std::move(service)), timeoutMs_(timeoutMs), modul_(std::move(modul)) {}

SystemSecretStore::~SystemSecretStore() = default;

QString SystemSecretStore::Key(const std::string& forbindelse, const std::string& bruger) {
    return QString::fromStdString(ForbindelsesNoegle(forbindelse) + "/" + bruger);
}

Noeglering* SystemSecretStore::Lager() {
    // Marked before the attempt, so a failed load is not repeated: this object then answers
    // Unavailable for the rest of its life.
    if (!laest_) {
        laest_ = true;
        // The address comes without a type, so the cast holds only while the module's function has
        // exactly the signature of OpretNoeglering.
        if (const auto opret =
                reinterpret_cast<OpretNoeglering>(ModulSymbol(modul_.c_str(), kOpretNoeglering))) {
            // The module hands over ownership; the store is deleted with this object, while the
            // module stays loaded.
            lager_.reset(opret(service_, timeoutMs_));
        }
    }
    return lager_.get();
}

SecretResult SystemSecretStore::Store(const std::string& forbindelse, const std::string& bruger,
                                      const std::string& hemmelighed) {
    Noeglering* lager = Lager();
    return lager != nullptr ? lager->Gem(Key(forbindelse, bruger), QString::fromStdString(hemmelighed))
                            : SecretResult::Unavailable;
}

SecretResult SystemSecretStore::Read(const std::string& forbindelse, const std::string& bruger,
                                     std::string& ud) {
    Noeglering* lager = Lager();
    if (lager == nullptr) {
        return SecretResult::Unavailable;
    }
    QString tekst;
    const SecretResult r = lager->Laes(Key(forbindelse, bruger), tekst);
    // The caller's string is written only on success.
    if (r == SecretResult::Ok) {
        ud = tekst.toStdString();
    }
    return r;
}

SecretResult SystemSecretStore::Delete(const std::string& forbindelse, const std::string& bruger) {
    Noeglering* lager = Lager();
    return lager != nullptr ? lager->Slet(Key(forbindelse, bruger)) : SecretResult::Unavailable;
}

} // namespace km::platform
