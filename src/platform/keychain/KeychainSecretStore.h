#pragma once

#include <QString>

#include "settings/SecretStore.h"

namespace km::platform {

// The desktop's secret store (Secret Service, KWallet ...) through QtKeychain. Each call waits for its
// job in a local event loop, at most timeoutMs; a store that does not answer in time is Unavailable.
// The default leaves a person time to answer the desktop's own unlock prompt; an unreachable store
// answers at once.
// Call from the UI thread.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Kaldometer"), int timeoutMs = 60000);

    SecretResult Store(const std::string& forbindelse, const std::string& bruger,
                       const std::string& hemmelighed) override;
    SecretResult Read(const std::string& forbindelse, const std::string& bruger, std::string& ud) override;
    SecretResult Delete(const std::string& forbindelse, const std::string& bruger) override;

    // The key of a secret within the service: the connection's section name, "/", the user.
    static QString Key(const std::string& forbindelse, const std::string& bruger);

private:
    QString service_;
    int timeoutMs_;
};

} // namespace km::platform
