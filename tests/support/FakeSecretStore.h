#pragma once

#include "settings/SecretStore.h"

namespace km::test {

// An in-memory secret store that can be switched off to play an unreachable keyring.
class FakeSecretStore : public SecretStore {
public:
    SecretResult Store(const std::string& c, const std::string& u, const std::string& s) override {
        ++calls;
        return available ? inner.Store(c, u, s) : SecretResult::Unavailable;
    }
    SecretResult Read(const std::string& c, const std::string& u, std::string& out) override {
        ++calls;
        return available ? inner.Read(c, u, out) : SecretResult::Unavailable;
    }
    SecretResult Delete(const std::string& c, const std::string& u) override {
        ++calls;
        return available ? inner.Delete(c, u) : SecretResult::Unavailable;
    }
    bool available = true;
    int calls = 0;
    MemorySecretStore inner;
};

} // namespace km::test
