#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace km {

using Bytes = std::vector<std::uint8_t>;

// The current user's registry hive. Key paths are relative to the hive, their parts separated by "\".
// Key and value names are compared without regard to case (Danish letters included); listings keep
// creation order and the spelling of the first creation. Texts are UTF-8.
class Registry {
public:
    virtual ~Registry() = default;

    virtual bool KeyExists(const std::string& path) = 0;
    // Creates the key and every missing parent. False when the hive cannot be written.
    virtual bool CreateKey(const std::string& path) = 0;

    // Nothing when the key or value is missing or the value is not of that type.
    virtual std::optional<std::string> ReadString(const std::string& path, const std::string& name) = 0;
    virtual std::optional<Bytes> ReadBinary(const std::string& path, const std::string& name) = 0;
    virtual bool ValueExists(const std::string& path, const std::string& name) = 0;

    // Create the key when needed. A write is durable when it returns true (outside a batch).
    virtual bool WriteString(const std::string& path, const std::string& name, const std::string& value) = 0;
    virtual bool WriteBinary(const std::string& path, const std::string& name, const Bytes& value) = 0;

    // Names directly below a key / of a key's values, in creation order. Empty for a missing key.
    virtual std::vector<std::string> SubKeys(const std::string& path) = 0;
    virtual std::vector<std::string> ValueNames(const std::string& path) = 0;

    virtual bool DeleteValue(const std::string& path, const std::string& name) = 0;
    // Deletes the key with every key and value below it.
    virtual bool DeleteKey(const std::string& path) = 0;

    // Bulk work: writes between Begin and End may become durable together at End. Nests. The outermost End
    // returns false when the writes of the batch did not become durable (they are then all lost, though
    // each write said true); an inner End returns true.
    virtual void BeginBatch() = 0;
    virtual bool EndBatch() = 0;
};

// Groups the writes of one bulk operation (an import of hundreds of values) into one durable step.
class RegistryBatch {
public:
    explicit RegistryBatch(Registry& registry) : registry_(registry) { registry_.BeginBatch(); }
    // A batch left early, by a failed write, ends here; that failure is reported already.
    ~RegistryBatch() {
        if (!afsluttet_) {
            (void)registry_.EndBatch();
        }
    }
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

    // Ends the batch: false when its writes were lost.
    [[nodiscard]] bool Afslut() {
        afsluttet_ = true;
        return registry_.EndBatch();
    }

private:
    Registry& registry_;
    bool afsluttet_ = false;
};

// Splits "A\B\C" into its parts, dropping empty ones.
std::vector<std::string> SplitKeyPath(const std::string& path);
std::string JoinKeyPath(const std::string& a, const std::string& b);

} // namespace km
