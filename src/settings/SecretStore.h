#pragma once

#include <map>
#include <string>
#include <utility>

namespace km {

enum class SecretResult {
    Ok,
    NotFound,    // nothing stored under that name (a delete of nothing is Ok)
    Unavailable, // no secret store answered: nothing was stored, read or deleted
};

// The system's store of secrets (keyring). A secret belongs to a connection and a user name there.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual SecretResult Store(const std::string& forbindelse, const std::string& bruger,
                               const std::string& hemmelighed) = 0;
    virtual SecretResult Read(const std::string& forbindelse, const std::string& bruger, std::string& ud) = 0;
    virtual SecretResult Delete(const std::string& forbindelse, const std::string& bruger) = 0;
};

// Secrets kept in memory for this run only.
class MemorySecretStore : public SecretStore {
public:
    SecretResult Store(const std::string& forbindelse, const std::string& bruger,
                       const std::string& hemmelighed) override;
    SecretResult Read(const std::string& forbindelse, const std::string& bruger, std::string& ud) override;
    SecretResult Delete(const std::string& forbindelse, const std::string& bruger) override;
    bool Empty() const { return secrets_.empty(); }

private:
    std::map<std::pair<std::string, std::string>, std::string> secrets_;
};

// The system store, with this run's memory standing in while the system store cannot be reached.
// Store answers Unavailable when the secret was only kept in memory, so the caller can say it was not
// saved; a later Read in the same run still finds it.
class FallbackSecretStore : public SecretStore {
public:
    explicit FallbackSecretStore(SecretStore& system) : system_(system) {}
    SecretResult Store(const std::string& forbindelse, const std::string& bruger,
                       const std::string& hemmelighed) override;
    SecretResult Read(const std::string& forbindelse, const std::string& bruger, std::string& ud) override;
    SecretResult Delete(const std::string& forbindelse, const std::string& bruger) override;

private:
    SecretStore& system_;
    MemorySecretStore memory_;
};

} // namespace km
