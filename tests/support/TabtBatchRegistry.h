#pragma once

#include <string>

#include "settings/MemoryRegistry.h"

namespace km::test {

// A hive whose batches can be lost at their end, as when the disk fills while a batch is made durable:
// while tabBatch is on, every write inside a batch says true and is dropped, and the batch ends false.
// While sletFejler is on, no value can be deleted.
class TabtBatchRegistry : public MemoryRegistry {
public:
    bool tabBatch = false;
    bool sletFejler = false;
    // A read-only or full hive: every write and every batch fails, reads go on.
    bool skrivebeskyttet = false;

    void BeginBatch() override { ++dybde_; }
    bool EndBatch() override { return (--dybde_ > 0 || !tabBatch) && !skrivebeskyttet; }

    bool WriteString(const std::string& path, const std::string& name, const std::string& value) override {
        return !skrivebeskyttet && (Tabes() || MemoryRegistry::WriteString(path, name, value));
    }
    bool WriteBinary(const std::string& path, const std::string& name, const Bytes& value) override {
        return !skrivebeskyttet && (Tabes() || MemoryRegistry::WriteBinary(path, name, value));
    }
    bool DeleteValue(const std::string& path, const std::string& name) override {
        return !sletFejler && !skrivebeskyttet && (Tabes() || MemoryRegistry::DeleteValue(path, name));
    }
    bool DeleteKey(const std::string& path) override { return Tabes() || MemoryRegistry::DeleteKey(path); }

private:
    bool Tabes() const { return tabBatch && dybde_ > 0; }

    int dybde_ = 0;
};

} // namespace km::test
