#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "settings/Registry.h"

struct sqlite3;
struct sqlite3_stmt;

namespace km::platform {

// The hive as one SQLite file: keys with a parent, string and binary values, names compared by their
// folded form (FoldCase) and listed in creation order with the spelling of their creation. WAL with
// synchronous=FULL: a write outside a batch is one transaction that is on disk when it returns; a batch is
// one transaction for all of its writes. Outside a batch every read is one read transaction of its own (the
// walk of its key path and its work), so that it reads the latest commit of any program and holds nothing
// between calls. A value read outside a batch is kept until another connection commits (the hive's data
// version, read in the same read transaction, moves) or this one writes a value of its name (or deletes or
// creates a key): a setting read at every tick then costs one step instead of the walk of its key path, also
// in a tick that writes the call's backup, and a change by any program is still read at once.
class SqliteRegistry : public Registry {
public:
    struct OpenResult {
        std::unique_ptr<SqliteRegistry> registry; // empty when the hive could not be opened
        std::string error;                        // Danish, when registry is empty
        std::string movedAside;                   // where an unreadable file went, when it did
        std::string notice;                       // Danish, for the user, when the file was moved aside
        bool busy = false;                        // another program holds the hive; try again later
    };

    // Opens or creates the hive file. An existing file is checked with its -wal and -shm through a read-only
    // connection before anything opens it for writing; when they are not a readable hive they are never
    // overwritten or replayed: the three are renamed together to "<file>.ulæselig-YYYYMMDD-HHMMSS" (with
    // their suffixes) and an empty hive is created in its place. A hive already set up opens without a
    // write, so it opens while another program writes to it. New hives are created with mode 0600.
    // Statements wait at most 200 ms for another program's write transaction (2 s while opening).
    static OpenResult Open(const std::string& file);
    // Opens an existing hive for reading only, for a folder or file that cannot be written (its journal
    // files cannot be made there): every write then fails. Nothing when it is not a readable hive.
    static std::unique_ptr<SqliteRegistry> OpenReadOnly(const std::string& file);

    ~SqliteRegistry() override;
    SqliteRegistry(const SqliteRegistry&) = delete;
    SqliteRegistry& operator=(const SqliteRegistry&) = delete;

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
    void BeginBatch() override;
    bool EndBatch() override;

    const std::string& file() const { return file_; }
    // The connection's synchronous level (2 = FULL) and journal mode, for checks.
    int SynchronousLevel();
    std::string JournalMode();
    // Reads that walked the file rather than taking a kept value, for checks.
    std::int64_t FileReads() const { return fileReads_; }

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* s) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    struct Statements;

    SqliteRegistry(sqlite3* db, std::string file);
    bool Prepare();
    // A statement prepared at its first use; nullptr when it cannot be prepared.
    sqlite3_stmt* Kept(Statement& kept, const char* sql);
    class ReadTransaction;
    // The id of the key below parent by its folded name, or of the key the path ends at; nothing when a key
    // on the way is missing.
    std::optional<std::int64_t> FindChild(std::int64_t parent, const std::string& folded);
    std::optional<std::int64_t> FindKey(const std::string& path);
    std::optional<std::int64_t> EnsureKey(const std::string& path);
    bool WriteValue(const std::string& path, const std::string& name, int kind, const void* data,
                    std::size_t size);
    std::optional<std::pair<int, Bytes>> ReadValue(const std::string& path, const std::string& name);
    std::optional<std::pair<int, Bytes>> ReadValueNow(const std::string& path, const std::string& name);
    // The data version of the read transaction just begun (or of its own statement outside one); nothing when
    // it cannot be read.
    std::optional<std::int64_t> DataVersion();
    void ForgetKept();
    // Only the values of this name (under any key): the rest were not changed by this connection's write.
    void ForgetKept(const std::string& name);
    std::vector<std::string> Names(sqlite3_stmt* list, const std::string& path);
    bool Exec(const char* sql);
    // A write outside a batch runs in a transaction of its own.
    bool BeginWrite();
    bool EndWrite(bool ok);

    sqlite3* db_;
    std::string file_;
    std::unique_ptr<Statements> st_;
    int batchDepth_ = 0;
    bool batchFailed_ = false;
    bool stepFailed_ = false; // a step of the read just made failed: its nothing is no answer to keep
    // Values read at keptVersion_ (path and name as asked), the folded name and what each read then gave.
    struct KeptValue {
        std::string foldedName;
        std::optional<std::pair<int, Bytes>> value;
    };
    std::int64_t keptVersion_ = -1;
    std::unordered_map<std::string, KeptValue> kept_;
    std::int64_t fileReads_ = 0;
};

} // namespace km::platform
