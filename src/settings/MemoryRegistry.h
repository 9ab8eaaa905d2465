#pragma once

#include <memory>
#include <string>
#include <vector>

#include "settings/Registry.h"

namespace km {

// A hive in memory, for tests and as a fallback when no hive file can be used.
class MemoryRegistry : public Registry {
public:
    MemoryRegistry();
    ~MemoryRegistry() override;

    bool KeyExists(const std::string& path) override;
    bool CreateKey(const std::string& path) override;
    std::optional<std::string> ReadString(const std::string& path, const std::string& name) override;
    std::optional<Bytes> ReadBinary(const std::string& path, const std::string& name) override;
    bool ValueExists(const std::string& path, const std::string& name) override;
    bool WriteString(const std::string& path, const std::string& name, const std::string& value) override;
    bool WriteBinary(const std::string& path, const std::string& name, const Bytes& value) override;
    std::vector<std::string> SubKeys(const std::string& path) override;
    std::vector<std::string> ValueNames(const std::string& path) override;
    bool DeleteValue(const std::string& path, const std::string& name) override;
    bool DeleteKey(const std::string& path) override;
    void BeginBatch() override {}
    bool EndBatch() override { return true; }

    // Counts writes, so a test can see that something was (not) written.
    int WriteCount() const { return writes_; }

private:
    // Each name is kept folded too, so that a lookup folds only the name it looks for.
    struct Value {
        std::string name;
        std::string folded;
        bool binary = false;
        std::string text;
        Bytes bytes;
    };
    struct Key {
        std::string name;
        std::string folded;
        std::vector<Value> values;
        std::vector<std::unique_ptr<Key>> children;
    };
    // The key at path; a missing part is made when create, else the answer is nullptr.
    Key* Walk(const std::string& path, bool create);
    Key* Find(const std::string& path);
    Key* FindOrCreate(const std::string& path);
    Value* FindValue(Key& key, const std::string& name);
    Value& ValueFor(const std::string& path, const std::string& name);

    Key root_;
    int writes_ = 0;
};

} // namespace km
