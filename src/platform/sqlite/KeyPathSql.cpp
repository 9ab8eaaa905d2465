#include "platform/sqlite/KeyPathSql.h"

#include <stdexcept>

namespace km::platform {

namespace {

std::string Param(std::size_t n) {
    return "?" + std::to_string(n);
}

// a, then sep and b; b alone when a is empty.
std::string Then(const std::string& a, const char* sep, const std::string& b) {
    return a.empty() ? b : a + sep + b;
}

// The keys of the walk, k1 … kN, each found by its parent and folded name (through keys_by_name), and the
// id of the key the walk ends at: the start key ?1 itself for no parts.
struct Walk {
    std::string from;  // "keys k1, keys k2"
    std::string where; // "k1.parent = ?1 AND k1.folded = ?2 AND k2.parent = k1.id AND …"
    std::string end;
    std::size_t next; // the work's own parameter
};

Walk MakeWalk(std::size_t parts) {
    Walk w{"", "", Param(1), parts + 2};
    for (std::size_t i = 1; i <= parts; ++i) {
        const std::string k = "k" + std::to_string(i);
        w.from = Then(w.from, ", ", "keys " + k);
        w.where =
            Then(w.where, " AND ", k + ".parent = " + w.end + " AND " + k + ".folded = " + Param(i + 1));
        w.end = k + ".id";
    }
    return w;
}

} // namespace

std::string KeyPathSql(PathWork work, std::size_t parts) {
    if (parts > kMaxWalkParts) {
        throw std::logic_error("a key path walk of more parts than one statement takes");
    }
    const Walk w = MakeWalk(parts);
    // The key at the end as a query of its own, for the statements that cannot join it.
    const std::string endKey =
        "SELECT " + w.end + (parts == 0 ? "" : " FROM " + w.from + " WHERE " + w.where);
    const auto select = [&w](const std::string& columns, const std::string& table, const std::string& match) {
        return "SELECT " + columns + " FROM " + Then(w.from, ", ", table) + " WHERE " +
               Then(w.where, " AND ", match);
    };
    switch (work) {
    case PathWork::KeyId:
        return endKey;
    case PathWork::Value:
        return select("v.kind, v.data", "vals v", "v.key = " + w.end + " AND v.folded = " + Param(w.next));
    case PathWork::SubKeyNames:
        return select("c.name", "keys c", "c.parent = " + w.end) + " ORDER BY c.id";
    case PathWork::ValueNames:
        return select("v.name", "vals v", "v.key = " + w.end) + " ORDER BY v.id";
    case PathWork::DeleteValue:
        return "DELETE FROM vals WHERE key = (" + endKey + ") AND folded = " + Param(w.next);
    case PathWork::DeleteTree:
        return "WITH RECURSIVE tree(id) AS (" + endKey +
               " UNION ALL SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) "
               "DELETE FROM keys WHERE id IN tree";
    }
    throw std::logic_error("unknown key path work");
}

} // namespace km::platform
