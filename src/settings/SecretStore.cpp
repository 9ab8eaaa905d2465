/*
 * Keeps secrets under the pair of connection and user name, either in a map alone or in a system
 * store backed by such a map. In the fallback store the memory copy takes precedence on reading,
 * so it may exist only while it is the newest one; Store and Delete both see to that.
 */
#include "settings/SecretStore.h"

namespace km {

SecretResult MemorySecretStore::Store(const std::string& forbindelse, const std::string& bruger,
                                      const std::string& hemmelighed) {
    secrets_[{forbindelse, bruger}] = hemmelighed;
    return SecretResult::Ok;
}

SecretResult MemorySecretStore::Read(const std::string& forbindelse, const std::string& bruger,
                                     std::string& ud) {
    const auto it = secrets_.find({forbindelse, bruger});
    if (it == secrets_.end()) {
        return SecretResult::NotFound;
    }
    // ud is set only on success; after NotFound it still holds what the caller put there.
    ud = it->second;
    return SecretResult::Ok;
}

SecretResult MemorySecretStore::Delete(const std::string& forbindelse, const std::string& bruger) {
    secrets_.erase({forbindelse, bruger});
    return SecretResult::Ok;
}

SecretResult FallbackSecretStore::Store(const std::string& forbindelse, const std::string& bruger,
                                        const std::string& hemmelighed) {
    const SecretResult r = system_.Store(forbindelse, bruger, hemmelighed);
    if (r == SecretResult::Ok) {
        // Read asks memory first, so a copy left from an earlier failed save would hide the secret
        // just saved.
        memory_.Delete(forbindelse, bruger);
        return r;
    }
    memory_.Store(forbindelse, bruger, hemmelighed);
    return SecretResult::Unavailable;
}

SecretResult FallbackSecretStore::Read(const std::string& forbindelse, const std::string& bruger,
                                       std::string& ud) {
    // What this run could not save is newer than anything the system store holds.
    if (memory_.Read(forbindelse, bruger, ud) == SecretResult::Ok) {
        return SecretResult::Ok;
    }
    return system_.Read(forbindelse, bruger, ud);
}

// Both places are cleared, or Read would still find the secret in the other one. The answer is the
// system store's alone.
SecretResult FallbackSecretStore::Delete(const std::string& forbindelse, const std::string& bruger) {
    memory_.Delete(forbindelse, bruger);
    return system_.Delete(forbindelse, bruger);
}

} // namespace km
