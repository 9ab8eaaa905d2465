#pragma once

// The desktop's secret store (Secret Service, KWallet ...) through QtKeychain, which lives in a module of
// its own (keychain/noeglering/), loaded at the first secret stored, read or deleted, so that the program
// starts without QtKeychain.

#include <QString>

#include "settings/SecretStore.h"

namespace km::platform {

// The secrets of one service, each under its key. Each call waits for its job in a local event loop, at
// most the timeout given at its making; a store that does not answer in time is Unavailable. A delete of
// nothing is Ok.
class Noeglering {
public:
    virtual ~Noeglering() = default;
    virtual SecretResult Gem(const QString& noegle, const QString& hemmelighed) = 0;
    virtual SecretResult Laes(const QString& noegle, QString& ud) = 0;
    virtual SecretResult Slet(const QString& noegle) = 0;
};

// The module's one entry point: the store of service, owned by the caller.
using OpretNoeglering = Noeglering* (*)(const QString& service, int timeoutMs);
inline constexpr const char* kOpretNoeglering = "km_opret_noeglering";
inline constexpr const char* kNoegleringModul = "kaldometer-noeglering.so";

} // namespace km::platform
