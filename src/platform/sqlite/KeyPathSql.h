#pragma once

#include <cstddef>
#include <string>

namespace km::platform {

// What a statement does at the key a key path ends at. Each walks the path and does its work in one
// statement: outside a transaction that is one read of the hive's latest commit instead of one per part.
enum class PathWork {
    KeyId,       // the key's id (a row only when the key exists)
    Value,       // kind and data of the value named by the next parameter
    SubKeyNames, // the names of the keys below it, in creation order
    ValueNames,  // the names of its values, in creation order
    DeleteValue, // deletes the value named by the next parameter
    DeleteTree,  // deletes the key with every key below it (their values go with them)
};
inline constexpr std::size_t kPathWorkKinds = 6;

// A statement walks at most this many parts; a longer path is approached in steps of KeyId first.
inline constexpr std::size_t kMaxWalkParts = 16;

// The statement for a walk of `parts` parts: ?1 is the key the walk starts from, ?2 … ?(parts + 1) the
// folded names of the parts, and the work's own parameter (a folded value name) follows them.
std::string KeyPathSql(PathWork work, std::size_t parts);

} // namespace km::platform
