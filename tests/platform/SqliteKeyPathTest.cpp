/*
 * Checks the path lookup of the SQLite hive against a plain second reading of the same tables. The
 * fixture supplies a hive file in a temporary folder; the tests fill it through SqliteRegistry and
 * read it back in other spellings and at many depths. PartByPart gives the expected answers by
 * walking the keys table one part at a time. The later tests cover deletes and commits by other
 * connections, where results must follow the file and not what an earlier read found.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "common/Text.h"
#include "platform/sqlite/SqliteRegistry.h"
#include "support/TempDir.h"

namespace km::platform {
namespace {

// The hive read the way it always was, part by part through a connection of its own: what every read of
// the adapter must agree with.
class PartByPart {
public:
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed open
    // is only recorded here. The connection is read-only: the reference reading cannot alter what
    // it is compared with.
    explicit PartByPart(const std::string& file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    }
    ~PartByPart() { sqlite3_close(db_); }
    // A copy would close the same connection a second time.
    PartByPart(const PartByPart&) = delete;
    PartByPart& operator=(const PartByPart&) = delete;

    std::optional<std::int64_t> Key(const std::string& path) {
        // The walk starts at the root, whose id is 1, and each part found becomes the parent of
        // the next. "Software\Kaldometer" first asks for parent 1 and SOFTWARE, then for that
        // row's id and KALDOMETER. A path without parts never enters the loop and gives the root
        // itself.
        std::int64_t id = 1;
        for (const std::string& part : SplitKeyPath(path)) {
            const auto rows =
                Query("SELECT id FROM keys WHERE parent = ?1 AND folded = ?2", id, FoldCase(part));
            if (rows.empty()) {
                return std::nullopt;
            }
            // Query hands back every column as text, so the id has to be parsed again.
            id = std::stoll(rows[0].first);
        }
        return id;
    }
    // Kind and data.
    std::optional<std::pair<std::string, std::string>> Value(std::int64_t key, const std::string& name) {
        const auto rows =
            Query("SELECT kind, data FROM vals WHERE key = ?1 AND folded = ?2", key, FoldCase(name));
        return rows.empty() ? std::nullopt : std::optional(rows[0]);
    }
    std::vector<std::string> Names(const char* sql, std::int64_t key) {
        std::vector<std::string> names;
        // The statements given here have one parameter, so the empty text is never bound. The
        // order of the names is the one the SQL asks for.
        for (const auto& row : Query(sql, key, "")) {
            names.push_back(row.first);
        }
        return names;
    }

private:
    std::vector<std::pair<std::string, std::string>> Query(const char* sql, std::int64_t id,
                                                           const std::string& folded) {
        std::vector<std::pair<std::string, std::string>> rows;
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &s, nullptr), SQLITE_OK) << sql;
        sqlite3_bind_int64(s, 1, id);
        // Binding a second parameter that the statement does not have would be a range error, so
        // the count decides.
        if (sqlite3_bind_parameter_count(s) > 1) {
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text, and the explicit length
            // keeps zero bytes inside it.
            sqlite3_bind_text(s, 2, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
        }
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto text = [s](int i) {
                // SQLite returns a null pointer for NULL and also for a blob of length zero; both
                // become an empty string. Taking the length from sqlite3_column_bytes keeps binary
                // values with zero bytes whole: {0, 5, 0xFF} comes back as three bytes, not none.
                const auto* p = static_cast<const char*>(sqlite3_column_blob(s, i));
                return p == nullptr ? std::string() : std::string(p, sqlite3_column_bytes(s, i));
            };
            // Statements with one column leave the second half of the pair empty.
            rows.emplace_back(text(0), sqlite3_column_count(s) > 1 ? text(1) : "");
        }
        sqlite3_finalize(s);
        return rows;
    }

    sqlite3* db_ = nullptr;
};

struct KeyPathFixture : ::testing::Test {
    test::TempDir dir;
    std::string file = dir.File("kaldometer.hive");

    // The result may carry an error instead of a registry; the text is then shown by the failed
    // expectation and the caller gets a null pointer.
    std::unique_ptr<SqliteRegistry> OpenHive() {
        auto r = SqliteRegistry::Open(file);
        EXPECT_TRUE(r.registry) << r.error;
        return std::move(r.registry);
    }
};

// Each part as it is written and as it is looked up.
struct Part {
    std::string written, looked;
};

std::string Joined(const std::vector<Part>& parts, std::size_t n, std::string Part::*spelling,
                   const std::string& separator = "\\") {
    // Joins the first n parts, in the spelling the member pointer selects. With n = 2 and looked
    // the result is "sOFTWARE\TARNVIG'S software"; n = 0 gives the empty path, which is the root.
    // n must not exceed the number of parts.
    std::string path;
    for (std::size_t i = 0; i < n; ++i) {
        path += (i == 0 ? "" : separator) + parts[i].*spelling;
    }
    return path;
}

// Every read of the adapter against the part-by-part reading, on keys 0 to 6 parts deep and deeper than one
// statement walks, looked up in other spellings, with missing parts and every kind of value.
TEST_F(KeyPathFixture, EveryReadAgreesWithThePartByPartReading) {
    std::vector<Part> parts = {{"Software", "sOFTWARE"},     {"Tarnvig's Software", "TARNVIG'S software"},
                               {"Kaldometer", "kaldometer"}, {"Øre", "øRE"},
                               {"Takster", "TAKSTER"},       {"Dag Æbler", "dag æBLER"}};
    // Six named parts are followed by Niveau6 to Niveau39, so the index in a name is also its
    // place in the path.
    while (parts.size() < 40) {
        const std::string n = std::to_string(parts.size());
        parts.push_back({"Niveau" + n, "NIVEAU" + n});
    }
    const std::vector<std::size_t> depths = {0, 1, 2, 3, 4, 5, 6, 15, 16, 17, 33, 40};
    {
        // The writing connection ends with this block, so the readings below start from a hive
        // opened anew.
        auto hive = OpenHive();
        for (const std::size_t d : depths) {
            const std::string key = Joined(parts, d, &Part::written);
            const std::string n = std::to_string(d);
            ASSERT_TRUE(hive->WriteString(key, "Tekst", "tekst " + n));
            ASSERT_TRUE(hive->WriteBinary(key, "Binær", Bytes{0, static_cast<std::uint8_t>(d), 0xFF}));
            ASSERT_TRUE(hive->WriteString(key, "Tom", ""));
            ASSERT_TRUE(hive->WriteBinary(key, "TomBin", {}));
            // At depth 0 the key is empty and the path starts with a separator, which adds no
            // part. Since each path is the beginning of the deeper ones, a key such as the root
            // ends up with two subkeys, first "Underkey 0" and then "Software".
            ASSERT_TRUE(hive->CreateKey(key + "\\Underkey " + n));
        }
    }
    auto hive = OpenHive();
    PartByPart old(file);
    // Should end at 12 depths × 2 lookups × 6 names = 144.
    int found = 0;
    for (const std::size_t d : depths) {
        std::vector<std::string> lookups = {
            Joined(parts, d, &Part::written),
            "\\" + Joined(parts, d, &Part::looked, "\\\\") + "\\", // stray separators add no parts
            Joined(parts, d, &Part::written) + "\\Ingen",          // one part past the key
        };
        // The root has no part that could be missing.
        if (d > 0) {
            std::vector<Part> missing = parts;
            missing[d - 1].looked = "Mangler";
            lookups.push_back(Joined(missing, d, &Part::looked)); // the last part missing
            missing = parts;
            // The index d / 2 stays below d for every depth from 1. At depth 5 it is 2, so
            // "Kaldometerx" is sought with two more parts after it; at depths 1 and 2 it is the
            // last part again.
            missing[d / 2].looked = missing[d / 2].written + "x";
            lookups.push_back(Joined(missing, d, &Part::looked)); // one in the middle
        }
        for (const std::string& path : lookups) {
            SCOPED_TRACE(path);
            const auto key = old.Key(path);
            ASSERT_EQ(hive->KeyExists(path), key.has_value());
            // No key has the id -1, so the reference queries come back empty for a missing key,
            // and the adapter must then give empty lists and no values too.
            const std::int64_t id = key.value_or(-1);
            EXPECT_EQ(hive->SubKeys(path),
                      old.Names("SELECT name FROM keys WHERE parent = ?1 ORDER BY id", id));
            EXPECT_EQ(hive->ValueNames(path),
                      old.Names("SELECT name FROM vals WHERE key = ?1 ORDER BY id", id));
            // Seven names, of which "Mangler" was never written. The others reach "Tekst" and
            // "Binær" in two spellings each, and the two empty values once each.
            for (const char* name : {"Tekst", "TEKST", "Binær", "bINÆR", "Tom", "tombin", "Mangler"}) {
                SCOPED_TRACE(name);
                const auto value = old.Value(id, name);
                const auto bytes = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
                // The kind column holds 1 for strings and 3 for binary values. Reading a value as
                // the other kind must give nothing, even when the value is empty.
                const bool isString = value && value->first == "1";
                const bool isBinary = value && value->first == "3";
                EXPECT_EQ(hive->ValueExists(path, name), value.has_value());
                EXPECT_EQ(hive->ReadString(path, name),
                          isString ? std::optional(value->second) : std::nullopt);
                EXPECT_EQ(hive->ReadBinary(path, name),
                          isBinary ? std::optional(bytes(value->second)) : std::nullopt);
                found += value.has_value();
            }
        }
    }
    // Six spellings of four values in the two lookups of each depth that find its key: a reading that finds
    // nothing cannot pass.
    EXPECT_EQ(found, static_cast<int>(depths.size()) * 2 * 6);
}

// Deletes find what they delete in their own transaction, at any depth and spelling.
TEST_F(KeyPathFixture, DeletesReachKeysAndValuesAtAnyDepth) {
    auto hive = OpenHive();
    std::string deep = "Software";
    // The path becomes 21 parts deep: Software and Niveau0 to Niveau19.
    for (int i = 0; i < 20; ++i) {
        deep += "\\Niveau" + std::to_string(i);
    }
    ASSERT_TRUE(hive->WriteString(deep, "Værdi", "1"));
    ASSERT_TRUE(hive->WriteString(deep, "Anden", "2"));
    ASSERT_TRUE(hive->WriteString("Software\\Niveau0", "Bliver", "3"));
    EXPECT_FALSE(hive->DeleteValue(deep + "\\Ingen", "Værdi"));
    // Path and name are both spelled differently from how they were written, so the delete must
    // fold both.
    EXPECT_TRUE(hive->DeleteValue(FoldCase(deep), "VÆRDI"));
    EXPECT_EQ(hive->ValueNames(deep), std::vector<std::string>{"Anden"});
    EXPECT_FALSE(hive->DeleteKey("Software\\Niveau0\\Ingen"));
    // Takes Niveau1 and everything below it, down to the value "Anden" 18 levels further on, while
    // Niveau0 and its own value stay.
    EXPECT_TRUE(hive->DeleteKey("\\software\\niveau0\\niveau1\\"));
    EXPECT_FALSE(hive->KeyExists(deep));
    EXPECT_EQ(hive->SubKeys("Software\\Niveau0"), std::vector<std::string>{});
    EXPECT_EQ(hive->ReadString("Software\\Niveau0", "Bliver"), "3");
    // Only separators means no parts, which is the root, and the root cannot be deleted.
    EXPECT_FALSE(hive->DeleteKey("\\\\"));
    EXPECT_TRUE(hive->KeyExists(""));
}

// Another program writes between two reads: the second read sees its commit, whichever statements the
// first read prepared, and no read leaves a read transaction open behind it (a checkpoint of the whole
// journal would then be refused).
TEST_F(KeyPathFixture, AWriteOfAnotherProgramBetweenTwoReadsIsSeenByTheSecond) {
    const std::string key = "Software\\Tarnvig's Software\\Kaldometer\\Start";
    auto hive = OpenHive();
    auto other = OpenHive();
    ASSERT_TRUE(hive->WriteString(key, "Forbindelse", "Tele"));
    // A miss is read first on purpose: if the adapter kept that answer, the key made later by the
    // other connection would stay invisible.
    EXPECT_FALSE(hive->KeyExists(key + "\\Ny"));
    EXPECT_EQ(hive->ReadString(key, "Forbindelse"), "Tele");
    EXPECT_EQ(hive->SubKeys(key), std::vector<std::string>{});

    ASSERT_TRUE(other->WriteString(key, "Forbindelse", "Ny forbindelse"));
    ASSERT_TRUE(other->WriteString(key + "\\Ny", "LydTid", "30"));
    EXPECT_EQ(hive->ReadString(key, "FORBINDELSE"), "Ny forbindelse");
    EXPECT_TRUE(hive->KeyExists(key + "\\Ny"));
    EXPECT_EQ(hive->SubKeys(key), std::vector<std::string>{"Ny"});
    EXPECT_EQ(hive->ValueNames(key + "\\ny"), std::vector<std::string>{"LydTid"});

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    // This write goes past every SqliteRegistry object, so the new value can only be seen by
    // reading the file again.
    ASSERT_EQ(
        sqlite3_exec(raw, "UPDATE vals SET data = '45' WHERE folded = 'LYDTID'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    EXPECT_EQ(hive->ReadString(key + "\\Ny", "LydTid"), "45");
    // Only the key row is named here, not the values under it. ValueExists must still say no,
    // since a value is reached through the keys of its path.
    ASSERT_EQ(sqlite3_exec(raw, "DELETE FROM keys WHERE folded = 'NY'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_FALSE(hive->KeyExists(key + "\\Ny"));
    EXPECT_FALSE(hive->ValueExists(key + "\\Ny", "LydTid"));

    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // The checkpoint returns one row whose first column is 1 when a reader or writer blocked it.
    // The connections of hive and other are still open at this point, so 0 shows that both are
    // idle.
    EXPECT_EQ(sqlite3_column_int(s, 0), 0) << "a read transaction was left open";
    sqlite3_finalize(s);
    sqlite3_close(raw);
}

} // namespace
} // namespace km::platform
