#pragma once

#include <memory>
#include <string>

#include <QString>

#include "platform/keychain/Noeglering.h"
#include "settings/SecretStore.h"

namespace km::platform {

// The desktop's secret store. QtKeychain lives in a module of its own (keychain/noeglering/), loaded at the
// first secret stored, read or deleted, so that the program starts without it; without the module the
// store is Unavailable, as when the desktop's store does not answer. Each call waits for its job in a
// local event loop, at most timeoutMs; the default leaves a person time to answer the desktop's own unlock
// prompt; an unreachable store answers at once. Call from the UI thread.
class SystemSecretStore : public SecretStore {
public:
    explicit SystemSecretStore(QString service = QStringLiteral("Kaldometer"), int timeoutMs = 60000,
                               std::string modul = kNoegleringModul);
    ~SystemSecretStore() override;
    SystemSecretStore(const SystemSecretStore&) = delete;
    SystemSecretStore& operator=(const SystemSecretStore&) = delete;

    SecretResult Store(const std::string& forbindelse, const std::string& bruger,
                       const std::string& hemmelighed) override;
    SecretResult Read(const std::string& forbindelse, const std::string& bruger, std::string& ud) override;
    SecretResult Delete(const std::string& forbindelse, const std::string& bruger) override;

    // The key of a secret within the service: the connection's section name, "/", the user.
    static QString Key(const std::string& forbindelse, const std::string& bruger);

private:
    Noeglering* Lager();

    QString service_;
    int timeoutMs_;
    std::string modul_;
    std::unique_ptr<Noeglering> lager_;
    bool laest_ = false;
};

} // namespace km::platform
