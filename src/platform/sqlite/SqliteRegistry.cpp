#include "platform/sqlite/SqliteRegistry.h"

#include "common/Tekst.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include <sqlite3.h>

#include "common/Text.h"

namespace km::platform {

namespace {

constexpr int kString = 1; // the registry's own type numbers: string and binary
constexpr int kBinary = 3;
constexpr std::int64_t kRootId = 1;

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS keys(
    id INTEGER PRIMARY KEY,
    parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    folded TEXT NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS keys_by_name ON keys(parent, folded);
CREATE TABLE IF NOT EXISTS vals(
    id INTEGER PRIMARY KEY,
    key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    kind INTEGER NOT NULL,
    data BLOB NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS vals_by_name ON vals(key, folded);
INSERT OR IGNORE INTO keys(id, parent, name, folded) VALUES(1, NULL, '', '');
)";

// The tables and indexes of kSchema.
constexpr int kSchemaEntries = 4;
// How long one statement may wait for another program's write transaction: while opening, and then on the
// UI thread, which must never freeze for long.
constexpr int kOpenBusyMs = 2000;
constexpr int kBusyMs = 200;

// The hive holds password hashes and call history: the user's alone, whatever the umask. SQLite gives its
// -wal and -shm files the mode of the hive.
bool CreatePrivateFile(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return errno == EEXIST;
    }
    ::close(fd);
    return true;
}

bool IsUnreadable(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

enum class Probe { Ok, Unreadable, Failed };

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// Resets a statement after use whatever happens in between.
class Use {
public:
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    ~Use() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator->() const { return s_; }
    operator sqlite3_stmt*() const { return s_; }

private:
    sqlite3_stmt* s_;
};

void BindText(sqlite3_stmt* s, int i, const std::string& text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* s, int i) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(s, i));
    const int n = sqlite3_column_bytes(s, i);
    return p == nullptr ? std::string() : std::string(p, static_cast<std::size_t>(n));
}

std::string FreeAsideName(const std::string& file) {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = file + ".ulæselig-" + stamp;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(name, ec); ++n) {
        name = file + ".ulæselig-" + stamp + "-" + std::to_string(n);
    }
    return name;
}

} // namespace

struct SqliteRegistry::Statements {
    Statement begin, commit, rollback;
    Statement findKey, readValue, subKeyNames, valueNames;
    Statement insertKey, upsertValue;
    // Prepared at their first use: a start deletes nothing.
    Statement deleteValue, deleteTree, dataVersion;
};

void SqliteRegistry::StatementDeleter::operator()(sqlite3_stmt* s) const {
    sqlite3_finalize(s);
}

SqliteRegistry::SqliteRegistry(sqlite3* db, std::string file) : db_(db), file_(std::move(file)) {}

SqliteRegistry::~SqliteRegistry() {
    while (batchDepth_ > 0) {
        (void)EndBatch();
    }
    st_.reset();
    sqlite3_close_v2(db_);
}

namespace {

// A statement kept for the connection's life; nullptr when it cannot be prepared.
sqlite3_stmt* PrepareKept(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &s,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return s;
}

} // namespace

bool SqliteRegistry::Prepare() {
    st_ = std::make_unique<Statements>();
    Statements& st = *st_;
    st.begin.reset(PrepareKept(db_, "BEGIN"));
    st.commit.reset(PrepareKept(db_, "COMMIT"));
    st.rollback.reset(PrepareKept(db_, "ROLLBACK"));
    st.findKey.reset(PrepareKept(db_, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2"));
    st.readValue.reset(PrepareKept(db_, "SELECT kind, data FROM vals WHERE key = ?1 AND folded = ?2"));
    st.subKeyNames.reset(PrepareKept(db_, "SELECT name FROM keys WHERE parent = ?1 ORDER BY id"));
    st.valueNames.reset(PrepareKept(db_, "SELECT name FROM vals WHERE key = ?1 ORDER BY id"));
    st.insertKey.reset(PrepareKept(db_, "INSERT INTO keys(parent, name, folded) VALUES(?1, ?2, ?3)"));
    st.upsertValue.reset(PrepareKept(
        db_, "INSERT INTO vals(key, name, folded, kind, data) VALUES(?1, ?2, ?3, ?4, ?5) "
             "ON CONFLICT(key, folded) DO UPDATE SET kind = excluded.kind, data = excluded.data"));
    for (const Statement* kept : {&st.begin, &st.commit, &st.rollback, &st.findKey, &st.readValue,
                                  &st.subKeyNames, &st.valueNames, &st.insertKey, &st.upsertValue}) {
        if (!*kept) {
            return false;
        }
    }
    return true;
}

sqlite3_stmt* SqliteRegistry::Kept(Statement& kept, const char* sql) {
    if (!kept) {
        kept.reset(PrepareKept(db_, sql));
    }
    return kept.get();
}

namespace {

bool StepDone(sqlite3_stmt* s) {
    Use u(s);
    return sqlite3_step(u) == SQLITE_DONE;
}

} // namespace

// A read outside a transaction: its steps read one commit, and the locks are taken and dropped once, not
// once per step. Inside one (a batch) the steps just run in it.
class SqliteRegistry::ReadTransaction {
public:
    explicit ReadTransaction(SqliteRegistry& hive)
        : hive_(hive), begun_(sqlite3_get_autocommit(hive.db_) != 0 && StepDone(hive.st_->begin.get())) {}
    ~ReadTransaction() {
        // Nothing was written; a commit that fails still must not leave the transaction open.
        if (begun_ && !StepDone(hive_.st_->commit.get())) {
            StepDone(hive_.st_->rollback.get());
        }
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    // Whether the reads run in a transaction of their own, on one commit.
    bool begun() const { return begun_; }

private:
    SqliteRegistry& hive_;
    const bool begun_;
};

std::optional<std::int64_t> SqliteRegistry::FindChild(std::int64_t parent, const std::string& folded) {
    Use s(st_->findKey.get());
    sqlite3_bind_int64(s, 1, parent);
    BindText(s, 2, folded);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) {
        stepFailed_ = stepFailed_ || rc != SQLITE_DONE;
        return std::nullopt;
    }
    return sqlite3_column_int64(s, 0);
}

std::optional<std::int64_t> SqliteRegistry::FindKey(const std::string& path) {
    std::optional<std::int64_t> id = kRootId;
    for (const std::string& part : SplitKeyPath(path)) {
        id = FindChild(*id, FoldCase(part));
        if (!id) {
            break;
        }
    }
    return id;
}

namespace {

// True when the query's first column of its first row is n.
bool Scalar(sqlite3* db, const char* sql, int& rc, std::string* text = nullptr, int* number = nullptr) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            if (text != nullptr) {
                *text = ColumnText(s, 0);
            }
            if (number != nullptr) {
                *number = sqlite3_column_int(s, 0);
            }
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(s);
    return rc == SQLITE_OK;
}

Probe Classify(int rc) {
    return IsUnreadable(rc) ? Probe::Unreadable : Probe::Failed;
}

// Checks an existing hive through db before anything else is done with it: healthy, a hive's tables (or
// none yet). schemaCount is the number of its schema entries. SQLITE_OK or why not.
int CheckHive(sqlite3* db, int& schemaCount) {
    int rc = SQLITE_OK;
    std::string health;
    if (!Scalar(db, "PRAGMA quick_check", rc, &health)) {
        return rc;
    }
    if (health != "ok") {
        return SQLITE_CORRUPT;
    }
    if (!Scalar(db, "SELECT count(*) FROM sqlite_schema", rc, nullptr, &schemaCount)) {
        return rc;
    }
    if (schemaCount > 0) {
        // A database of something else is not a hive.
        for (const char* probe : {"SELECT id, parent, name, folded FROM keys LIMIT 0",
                                  "SELECT id, key, name, folded, kind, data FROM vals LIMIT 0"}) {
            if (!Scalar(db, probe, rc)) {
                return (rc & 0xFF) == SQLITE_ERROR ? SQLITE_NOTADB : rc;
            }
        }
    }
    return SQLITE_OK;
}

// Checks an existing hive with the journal that lies beside it through a read-only connection, so that a
// journal that does not belong to it is never replayed into it.
Probe CheckReadOnly(const std::string& file, int& rcOut, int& schemaCount) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kOpenBusyMs);
        rc = CheckHive(db, schemaCount);
    }
    rcOut = rc;
    sqlite3_close_v2(db);
    return rc == SQLITE_OK ? Probe::Ok : Classify(rc);
}

Probe TryOpen(const std::string& file, sqlite3** out, int& rcOut) {
    *out = nullptr;
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        return Probe::Unreadable;
    }
    const bool existed = std::filesystem::exists(file, ec);
    const bool wal = std::filesystem::exists(file + "-wal", ec);
    if (!existed && wal) {
        // A journal without its hive belongs to no hive of ours: it must not be replayed into a new one.
        rcOut = SQLITE_NOTADB;
        return Probe::Unreadable;
    }
    if (!existed && !CreatePrivateFile(file)) {
        rcOut = SQLITE_CANTOPEN;
        return Probe::Failed;
    }
    // An existing hive with a journal beside it is checked through a read-only connection first, so that a
    // journal that does not belong to it is never replayed into it. Without one (a clean close leaves none)
    // the connection that keeps it open makes the same check before anything else: it has nothing to
    // replay, and the file is opened once.
    const bool checkReadOnly = existed && (wal || std::filesystem::exists(file + "-journal", ec));
    int schemaCount = 0;
    if (checkReadOnly) {
        const Probe checked = CheckReadOnly(file, rcOut, schemaCount);
        if (checked != Probe::Ok) {
            return checked;
        }
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto fail = [&](int code) {
        rcOut = code;
        sqlite3_close_v2(db);
        return Classify(code);
    };
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyMs);
    if (existed && !checkReadOnly) {
        rc = CheckHive(db, schemaCount);
        if (rc != SQLITE_OK) {
            return fail(rc);
        }
    }
    // Connection settings only; a hive already in WAL mode and with its tables needs no write to open, so
    // it opens while another program writes to it.
    for (const char* pragma : {"PRAGMA synchronous = FULL", "PRAGMA foreign_keys = ON",
                               // Overwritten values (old password scrambles among them) must not linger.
                               "PRAGMA secure_delete = ON"}) {
        rc = sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            return fail(rc);
        }
    }
    std::string mode;
    if (!Scalar(db, "PRAGMA journal_mode", rc, &mode)) {
        return fail(rc);
    }
    if (mode != "wal" && !Scalar(db, "PRAGMA journal_mode = WAL", rc)) {
        return fail(rc);
    }
    int root = 0;
    if (schemaCount < kSchemaEntries ||
        !Scalar(db, "SELECT count(*) FROM keys WHERE id = 1", rc, nullptr, &root) || root == 0) {
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            return fail(rc);
        }
    }
    sqlite3_busy_timeout(db, kBusyMs);
    *out = db;
    return Probe::Ok;
}

} // namespace

SqliteRegistry::OpenResult SqliteRegistry::Open(const std::string& file) {
    OpenResult result;
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        int rc = SQLITE_OK;
        Probe probe = TryOpen(file, &db, rc);
        if (probe == Probe::Ok) {
            std::unique_ptr<SqliteRegistry> registry(new SqliteRegistry(db, file));
            if (registry->Prepare()) {
                result.registry = std::move(registry);
                return result;
            }
            registry.reset();
            probe = Probe::Unreadable;
        }
        const int primary = rc & 0xFF;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            result.busy = true;
            result.error = Tr("SqliteRegistry", "Indstillingerne bruges af et andet program.");
            return result;
        }
        if (probe == Probe::Failed || attempt > 0) {
            result.error =
                Udfyld(Tr("SqliteRegistry", "Indstillingsfilen %1 kan ikke åbnes (SQLite-fejl %2)."),
                       {Quoted(file), std::to_string(rc)});
            return result;
        }
        // Never overwrite what cannot be read: move the file and its journal files aside together, as
        // they were found.
        const std::string aside = FreeAsideName(file);
        std::string moved;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::error_code ec;
            if (!std::filesystem::exists(file + suffix, ec)) {
                continue;
            }
            std::filesystem::rename(file + suffix, aside + suffix, ec);
            if (ec) {
                result.error = Udfyld(
                    Tr("SqliteRegistry", "Indstillingsfilen %1 kan ikke læses og kan ikke flyttes til %2."),
                    {Quoted(file + suffix), Quoted(aside + suffix)});
                return result;
            }
            moved += (moved.empty() ? "" : ", ") + Udfyld(Tr("SqliteRegistry", "%1 til %2"),
                                                          {Quoted(file + suffix), Quoted(aside + suffix)});
        }
        result.movedAside = aside;
        result.notice =
            Udfyld(Tr("SqliteRegistry", "Indstillingsfilen %1 kunne ikke læses. Kaldometer har flyttet "
                                        "%2 og starter med tomme indstillinger."),
                   {Quoted(file), moved});
    }
    return result;
}

namespace {

// The path as a file: URI, with the characters a URI gives a meaning escaped.
std::string FileUri(const std::string& file) {
    std::string uri = "file:";
    for (const char c : file) {
        if (c == '%' || c == '?' || c == '#' || c == ' ') {
            char esc[4];
            std::snprintf(esc, sizeof esc, "%%%02X", static_cast<unsigned char>(c));
            uri += esc;
        } else {
            uri += c;
        }
    }
    return uri;
}

} // namespace

std::unique_ptr<SqliteRegistry> SqliteRegistry::OpenReadOnly(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return nullptr;
    }
    // Read-only first; where not even the shared-memory file of the journal can be made, as an immutable
    // file (what a journal left unreplayed holds is then not seen).
    for (const bool immutable : {false, true}) {
        sqlite3* db = nullptr;
        const std::string name = immutable ? FileUri(file) + "?immutable=1" : file;
        const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
        int schemaCount = 0;
        if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kOpenBusyMs);
            if (CheckHive(db, schemaCount) == SQLITE_OK && schemaCount > 0) {
                std::unique_ptr<SqliteRegistry> registry(new SqliteRegistry(db, file));
                if (registry->Prepare()) {
                    return registry;
                }
                continue; // closed with its registry
            }
        }
        sqlite3_close_v2(db);
    }
    return nullptr;
}

bool SqliteRegistry::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteRegistry::BeginWrite() {
    // A batch that could not begin writes nothing, instead of waiting once more for every write.
    return batchDepth_ > 0 ? !batchFailed_ : Exec("BEGIN IMMEDIATE");
}

bool SqliteRegistry::EndWrite(bool ok) {
    if (batchDepth_ > 0) {
        return ok;
    }
    if (ok && Exec("COMMIT")) {
        return true;
    }
    Exec("ROLLBACK");
    return false;
}

// A batch forgets only what its writes forget: reads inside it keep nothing, and a batch rolled back
// restores only values its writes had forgotten already.
void SqliteRegistry::BeginBatch() {
    if (batchDepth_++ == 0) {
        batchFailed_ = !Exec("BEGIN IMMEDIATE");
    }
}

bool SqliteRegistry::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) {
        return true;
    }
    // Without a transaction every write went on its own and told its own outcome.
    const bool begun = !batchFailed_;
    batchFailed_ = false;
    if (!begun || Exec("COMMIT")) {
        return true;
    }
    Exec("ROLLBACK");
    return false;
}

std::optional<std::int64_t> SqliteRegistry::EnsureKey(const std::string& path) {
    std::int64_t id = kRootId;
    for (const std::string& part : SplitKeyPath(path)) {
        const std::string folded = FoldCase(part);
        if (const auto child = FindChild(id, folded)) {
            id = *child;
            continue;
        }
        Use ins(st_->insertKey.get());
        sqlite3_bind_int64(ins, 1, id);
        BindText(ins, 2, part);
        BindText(ins, 3, folded);
        if (sqlite3_step(ins) != SQLITE_DONE) {
            return std::nullopt;
        }
        id = sqlite3_last_insert_rowid(db_);
    }
    return id;
}

bool SqliteRegistry::KeyExists(const std::string& path) {
    const ReadTransaction read(*this);
    return FindKey(path).has_value();
}

bool SqliteRegistry::CreateKey(const std::string& path) {
    ForgetKept();
    if (!BeginWrite()) {
        return false;
    }
    return EndWrite(EnsureKey(path).has_value());
}

namespace {

std::string KeptKey(const std::string& path, const std::string& name) {
    return std::to_string(path.size()) + '\n' + path + name;
}

} // namespace

void SqliteRegistry::ForgetKept() {
    keptVersion_ = -1;
    kept_.clear();
}

void SqliteRegistry::ForgetKept(const std::string& name) {
    const std::string folded = FoldCase(name);
    std::erase_if(kept_, [&folded](const auto& kept) { return kept.second.foldedName == folded; });
}

std::optional<std::int64_t> SqliteRegistry::DataVersion() {
    sqlite3_stmt* const pragma = Kept(st_->dataVersion, "PRAGMA data_version");
    if (pragma == nullptr) {
        return std::nullopt;
    }
    Use s(pragma);
    if (sqlite3_step(s) != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_int64(s, 0);
}

std::optional<std::pair<int, Bytes>> SqliteRegistry::ReadValue(const std::string& path,
                                                               const std::string& name) {
    constexpr std::size_t kMostKept = 256;
    // A kept value needs only the data version, read as a statement of its own: when it has not moved,
    // nothing was committed since the value was read, and a read transaction around it adds two steps.
    if (!kept_.empty() && sqlite3_get_autocommit(db_) != 0) {
        if (const auto it = kept_.find(KeptKey(path, name)); it != kept_.end()) {
            if (const std::optional<std::int64_t> version = DataVersion();
                version && *version == keptVersion_) {
                return it->second.value;
            }
        }
    }
    const ReadTransaction read(*this);
    // Inside a batch (or a transaction that could not begin) nothing is kept: the commit decides.
    const std::optional<std::int64_t> version = read.begun() ? DataVersion() : std::nullopt;
    // Inside a batch what is kept stays: it is not used there, and the batch's writes forgot their own.
    if ((!version && batchDepth_ == 0) ||
        (version && (*version != keptVersion_ || kept_.size() >= kMostKept))) {
        ForgetKept();
    }
    std::string noegle;
    if (version) {
        noegle = KeptKey(path, name);
        if (const auto it = kept_.find(noegle); it != kept_.end()) {
            return it->second.value;
        }
    }
    stepFailed_ = false;
    ++fileReads_;
    auto v = ReadValueNow(path, name);
    if (version && !stepFailed_) {
        keptVersion_ = *version;
        kept_.emplace(std::move(noegle), KeptValue{FoldCase(name), v});
    }
    return v;
}

std::optional<std::pair<int, Bytes>> SqliteRegistry::ReadValueNow(const std::string& path,
                                                                  const std::string& name) {
    const auto key = FindKey(path);
    if (!key) {
        return std::nullopt;
    }
    Use s(st_->readValue.get());
    sqlite3_bind_int64(s, 1, *key);
    BindText(s, 2, FoldCase(name));
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) {
        stepFailed_ = rc != SQLITE_DONE;
        return std::nullopt;
    }
    const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(s, 1));
    const int n = sqlite3_column_bytes(s, 1);
    return std::make_pair(sqlite3_column_int(s, 0), p == nullptr ? Bytes() : Bytes(p, p + n));
}

std::optional<std::string> SqliteRegistry::ReadString(const std::string& path, const std::string& name) {
    const auto v = ReadValue(path, name);
    if (!v || v->first != kString) {
        return std::nullopt;
    }
    return std::string(v->second.begin(), v->second.end());
}

std::optional<Bytes> SqliteRegistry::ReadBinary(const std::string& path, const std::string& name) {
    auto v = ReadValue(path, name);
    if (!v || v->first != kBinary) {
        return std::nullopt;
    }
    return std::move(v->second);
}

bool SqliteRegistry::ValueExists(const std::string& path, const std::string& name) {
    return ReadValue(path, name).has_value();
}

bool SqliteRegistry::WriteValue(const std::string& path, const std::string& name, int kind, const void* data,
                                std::size_t size) {
    ForgetKept(name);
    if (!BeginWrite()) {
        return false;
    }
    bool ok = false;
    if (const auto key = EnsureKey(path)) {
        Use s(st_->upsertValue.get());
        sqlite3_bind_int64(s, 1, *key);
        BindText(s, 2, name);
        BindText(s, 3, FoldCase(name));
        sqlite3_bind_int(s, 4, kind);
        if (kind == kString) {
            sqlite3_bind_text(s, 5, size == 0 ? "" : static_cast<const char*>(data), static_cast<int>(size),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_blob(s, 5, size == 0 ? "" : data, static_cast<int>(size), SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    return EndWrite(ok);
}

bool SqliteRegistry::WriteString(const std::string& path, const std::string& name, const std::string& value) {
    return WriteValue(path, name, kString, value.data(), value.size());
}

bool SqliteRegistry::WriteBinary(const std::string& path, const std::string& name, const Bytes& value) {
    return WriteValue(path, name, kBinary, value.data(), value.size());
}

std::vector<std::string> SqliteRegistry::Names(sqlite3_stmt* list, const std::string& path) {
    std::vector<std::string> names;
    const ReadTransaction read(*this);
    const auto key = FindKey(path);
    if (!key) {
        return names;
    }
    Use s(list);
    sqlite3_bind_int64(s, 1, *key);
    while (sqlite3_step(s) == SQLITE_ROW) {
        names.push_back(ColumnText(s, 0));
    }
    return names;
}

std::vector<std::string> SqliteRegistry::SubKeys(const std::string& path) {
    return Names(st_->subKeyNames.get(), path);
}

std::vector<std::string> SqliteRegistry::ValueNames(const std::string& path) {
    return Names(st_->valueNames.get(), path);
}

// The deletes find the key inside their write transaction: what they delete is what they found.
bool SqliteRegistry::DeleteValue(const std::string& path, const std::string& name) {
    ForgetKept(name);
    if (!BeginWrite()) {
        return false;
    }
    bool ok = false;
    const auto key = FindKey(path);
    if (sqlite3_stmt* const st =
            key ? Kept(st_->deleteValue, "DELETE FROM vals WHERE key = ?1 AND folded = ?2") : nullptr) {
        Use s(st);
        sqlite3_bind_int64(s, 1, *key);
        BindText(s, 2, FoldCase(name));
        ok = sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(db_) > 0;
    }
    return EndWrite(ok);
}

bool SqliteRegistry::DeleteKey(const std::string& path) {
    ForgetKept();
    // The hive's root is not a key that can go.
    if (SplitKeyPath(path).empty() || !BeginWrite()) {
        return false;
    }
    bool ok = false;
    const auto key = FindKey(path);
    if (sqlite3_stmt* const st =
            key ? Kept(st_->deleteTree, "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT keys.id "
                                        "FROM keys JOIN tree ON keys.parent = tree.id) "
                                        "DELETE FROM keys WHERE id IN tree")
                : nullptr) {
        Use s(st);
        sqlite3_bind_int64(s, 1, *key);
        ok = sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(db_) > 0;
    }
    return EndWrite(ok);
}

int SqliteRegistry::SynchronousLevel() {
    sqlite3_stmt* s = nullptr;
    int level = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA synchronous", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        level = sqlite3_column_int(s, 0);
    }
    sqlite3_finalize(s);
    return level;
}

std::string SqliteRegistry::JournalMode() {
    sqlite3_stmt* s = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        mode = ColumnText(s, 0);
    }
    sqlite3_finalize(s);
    return mode;
}

} // namespace km::platform
