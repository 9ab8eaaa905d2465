/*
 * Keeps the registry as a tree of keys below root_ and answers each call by walking that tree.
 * Walk is the shared path: it splits the path and steps down one part at a time. Find uses it to
 * look without changing anything, while FindOrCreate uses it to build what is missing for
 * CreateKey and the writes. Values hang on their key in a vector, so a pointer or reference to one
 * is good only until that vector next changes. Children and values are appended at the end, which
 * is what keeps listings in creation order.
 */
#include "settings/MemoryRegistry.h"

#include <algorithm>

#include "common/Text.h"

namespace km {

// Leading, trailing and doubled backslashes leave no trace: "\A\\B\" gives "A" and "B", and "" or
// "\" gives an empty list.
std::vector<std::string> SplitKeyPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t to = path.find('\\', from);
        if (to == std::string::npos) {
            to = path.size();
        }
        if (to > from) {
            parts.emplace_back(path, from, to - from);
        }
        // When no backslash was left, to is the path's length, so this step passes the end and
        // stops the loop.
        from = to + 1;
    }
    return parts;
}

// An empty side adds no separator, so a path can be built up from "" without a leading backslash.
std::string JoinKeyPath(const std::string& a, const std::string& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return a + "\\" + b;
}

MemoryRegistry::MemoryRegistry() = default;
MemoryRegistry::~MemoryRegistry() = default;

// A path without parts gives root_ itself, so the answer is never nullptr for it.
MemoryRegistry::Key* MemoryRegistry::Walk(const std::string& path, bool create) {
    Key* key = &root_;
    for (const std::string& part : SplitKeyPath(path)) {
        // Names are unique without regard to case, so a child spelt alike is the one; most are.
        auto it = std::find_if(key->children.begin(), key->children.end(),
                               [&](const auto& child) { return child->name == part; });
        // Folding is put off until the exact spelling has failed. The result then serves both the
        // second search and a new child.
        const std::string folded = it == key->children.end() ? FoldCase(part) : std::string();
        if (it == key->children.end()) {
            it = std::find_if(key->children.begin(), key->children.end(),
                              [&](const auto& child) { return child->folded == folded; });
        }
        if (it != key->children.end()) {
            key = it->get();
        } else if (create) {
            // Each child is a separate heap object, so a Key pointer stays good when the children
            // vector grows; only deleting the key or a parent ends it.
            key->children.push_back(std::make_unique<Key>());
            key->children.back()->name = part;
            key->children.back()->folded = folded;
            key = key->children.back().get();
        } else {
            return nullptr;
        }
    }
    return key;
}

MemoryRegistry::Key* MemoryRegistry::Find(const std::string& path) {
    return Walk(path, false);
}

MemoryRegistry::Key* MemoryRegistry::FindOrCreate(const std::string& path) {
    return Walk(path, true);
}

// Tries the exact spelling first and folds the name only when that fails. The pointer leads into
// key.values, so use it before a value is added or removed.
MemoryRegistry::Value* MemoryRegistry::FindValue(Key& key, const std::string& name) {
    auto it =
        std::find_if(key.values.begin(), key.values.end(), [&](const Value& v) { return v.name == name; });
    if (it == key.values.end()) {
        const std::string folded = FoldCase(name);
        it = std::find_if(key.values.begin(), key.values.end(),
                          [&](const Value& v) { return v.folded == folded; });
    }
    return it == key.values.end() ? nullptr : &*it;
}

// Both writes get their slot here, and the missing keys and the value are made on the way. An
// existing value keeps its first spelling. Overwriting counts as a write too, whereas CreateKey
// and the deletions leave writes_ alone.
MemoryRegistry::Value& MemoryRegistry::ValueFor(const std::string& path, const std::string& name) {
    Key* key = FindOrCreate(path);
    Value* value = FindValue(*key, name);
    if (value == nullptr) {
        key->values.push_back(Value{name, FoldCase(name), false, {}, {}});
        value = &key->values.back();
    }
    ++writes_;
    return *value;
}

bool MemoryRegistry::KeyExists(const std::string& path) {
    return Find(path) != nullptr;
}

bool MemoryRegistry::CreateKey(const std::string& path) {
    FindOrCreate(path);
    return true;
}

std::optional<std::string> MemoryRegistry::ReadString(const std::string& path, const std::string& name) {
    Key* key = Find(path);
    Value* value = key == nullptr ? nullptr : FindValue(*key, name);
    // A value of the other type answers like a missing one; ValueExists is the call that finds
    // both types.
    if (value == nullptr || value->binary) {
        return std::nullopt;
    }
    return value->text;
}

std::optional<Bytes> MemoryRegistry::ReadBinary(const std::string& path, const std::string& name) {
    Key* key = Find(path);
    Value* value = key == nullptr ? nullptr : FindValue(*key, name);
    if (value == nullptr || !value->binary) {
        return std::nullopt;
    }
    return value->bytes;
}

bool MemoryRegistry::ValueExists(const std::string& path, const std::string& name) {
    Key* key = Find(path);
    return key != nullptr && FindValue(*key, name) != nullptr;
}

bool MemoryRegistry::WriteString(const std::string& path, const std::string& name, const std::string& value) {
    Value& v = ValueFor(path, name);
    // A value has one type at a time. Writing text over a binary value turns it into text and
    // drops the old bytes, after which ReadBinary finds nothing.
    v.binary = false;
    v.text = value;
    v.bytes.clear();
    return true;
}

bool MemoryRegistry::WriteBinary(const std::string& path, const std::string& name, const Bytes& value) {
    Value& v = ValueFor(path, name);
    v.binary = true;
    v.bytes = value;
    v.text.clear();
    return true;
}

std::vector<std::string> MemoryRegistry::SubKeys(const std::string& path) {
    std::vector<std::string> names;
    if (Key* key = Find(path)) {
        for (const auto& child : key->children) {
            names.push_back(child->name);
        }
    }
    return names;
}

std::vector<std::string> MemoryRegistry::ValueNames(const std::string& path) {
    std::vector<std::string> names;
    if (Key* key = Find(path)) {
        for (const Value& v : key->values) {
            names.push_back(v.name);
        }
    }
    return names;
}

bool MemoryRegistry::DeleteValue(const std::string& path, const std::string& name) {
    Key* key = Find(path);
    if (key == nullptr) {
        return false;
    }
    const std::string folded = FoldCase(name);
    const auto before = key->values.size();
    // Comparing folded names alone is enough, since ValueFor fills in folded for each value it
    // makes.
    std::erase_if(key->values, [&](const Value& v) { return v.folded == folded; });
    return key->values.size() != before;
}

// Removes the key from its parent's list, so the parent is what must be found. For "A\B\C" that is
// "A\B", and for "A" it is the empty path, which Find answers with root_. The root has no parent
// and cannot be deleted.
bool MemoryRegistry::DeleteKey(const std::string& path) {
    std::vector<std::string> parts = SplitKeyPath(path);
    if (parts.empty()) {
        return false;
    }
    const std::string last = FoldCase(parts.back());
    parts.pop_back();
    std::string parentPath;
    for (const auto& p : parts) {
        parentPath = JoinKeyPath(parentPath, p);
    }
    Key* parent = Find(parentPath);
    if (parent == nullptr) {
        return false;
    }
    const auto before = parent->children.size();
    // Erasing the owning pointer frees the whole subtree with it.
    std::erase_if(parent->children, [&](const auto& child) { return child->folded == last; });
    return parent->children.size() != before;
}

} // namespace km
