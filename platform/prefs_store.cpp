#include "platform/prefs_store.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <ctime>
#include <optional>
#include <unordered_map>
#include <system_error>

#include "platform/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Stored in the `kind` column: never renumber.
constexpr int kKindInt = 0;
constexpr int kKindString = 1;
constexpr int kKindFloat = 2;

PrefType TypeOfKind(int kind) {
    switch (kind) {
    case kKindString: return PrefType::String;
    case kKindFloat: return PrefType::Float;
    default: return PrefType::Int;
    }
}

// Durability: WAL with synchronous=FULL. SQLite's atomic commit makes a
// transaction all-or-nothing across a kill -9 in any journal mode; FULL adds
// an fsync of the log at every commit, so a write that has returned also
// survives a power cut. WAL needs one fsync per commit where DELETE needs
// several, which matters because every single Set is its own transaction.
constexpr const char* kSetup[] = {
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=FULL",
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
    " ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID",
};

// Keys and values only ever reach SQLite as bound parameters.
constexpr const char* kGetSql = "SELECT kind, ival, fval, sval FROM prefs WHERE key = ?1";
constexpr const char* kPutSql =
    "INSERT OR REPLACE INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)";
constexpr const char* kHasSql = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kListSql = "SELECT key, kind, ival, fval, sval FROM prefs ORDER BY key";

struct Row {
    int kind = kKindInt;
    sqlite3_int64 ival = 0;
    double fval = 0;
    std::string sval;
};

// Lets the read cache be searched with a string_view.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// Resets a statement when the call that used it returns, whatever the path.
class Use {
public:
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    ~Use() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* get() const { return s_; }
    void BindKey(std::string_view key) const {
        sqlite3_bind_text(s_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* s_;
};

enum class Outcome { Ok, Damaged, Failed };

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

// The open connection and its statements, prepared once for the store's life.
struct PrefsStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    sqlite3_stmt* list = nullptr;
    // What each key read so far holds (nullopt: absent). The game reads the
    // same keys many times a second (the shop's prices twice a second, every
    // item's unlock); each SQLite read takes and drops a file lock. A write or
    // delete through this connection forgets the key, so the next read asks
    // the file again.
    mutable std::unordered_map<std::string, std::optional<Row>, KeyHash, std::equal_to<>> cache;

    ~Impl() {
        for (sqlite3_stmt* s : {get, put, has, del, delAll, list}) sqlite3_finalize(s);
        sqlite3_close_v2(db);
    }

    // Opens `file`; on failure, `why` says what went wrong and the result
    // tells a damaged file (to be moved aside) from one that cannot be used
    // now (locked, read-only, no permission, disk full), which must be left
    // alone.
    static Outcome Open(const std::string& file, std::unique_ptr<Impl>& out, std::string& why) {
        auto impl = std::make_unique<Impl>();
        int rc = sqlite3_open_v2(file.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Fail(impl->db, rc, why);
        if (sqlite3_db_readonly(impl->db, "main") == 1) {
            why = "the file is read-only";
            return Outcome::Failed;
        }
        // Another copy of the game briefly holding the lock is not an error.
        sqlite3_busy_timeout(impl->db, 5000);
        // Judge the file before changing anything in it, so that a file moved
        // aside is exactly what was found.
        if (const Outcome judged = Judge(impl->db, why); judged != Outcome::Ok) return judged;
        if (const Outcome prepared = Prepare(*impl, why); prepared != Outcome::Ok) return prepared;
        out = std::move(impl);
        return Outcome::Ok;
    }

    // Reads `file` without writing anything beside it and copies it into a
    // store in memory, for a save that cannot be written.
    static Outcome OpenCopy(const std::string& file, std::unique_ptr<Impl>& out, std::string& why) {
        sqlite3* source = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
        Outcome judged = rc == SQLITE_OK ? Judge(source, why) : Fail(source, rc, why);
        if (judged == Outcome::Failed) {
            // A log file left by a crash cannot be read beside a folder that
            // refuses the shared index; the main file alone still holds every
            // change checkpointed before.
            sqlite3_close_v2(source);
            source = nullptr;
            const std::string uri = "file:" + UriPath(file) + "?immutable=1";
            rc = sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            judged = rc == SQLITE_OK ? Judge(source, why) : Fail(source, rc, why);
        }
        if (judged == Outcome::Ok) judged = CopyOf(source, out, why);
        sqlite3_close_v2(source);
        return judged;
    }

    // A store in memory holding everything `source` holds.
    static Outcome CopyOf(sqlite3* source, std::unique_ptr<Impl>& out, std::string& why) {
        auto impl = std::make_unique<Impl>();
        Outcome judged = Outcome::Ok;
        int rc = sqlite3_open_v2(":memory:", &impl->db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_backup* copy = rc == SQLITE_OK ? sqlite3_backup_init(impl->db, "main", source, "main") : nullptr;
        if (!copy) {
            judged = Fail(impl->db, rc == SQLITE_OK ? sqlite3_errcode(impl->db) : rc, why);
        } else {
            rc = sqlite3_backup_step(copy, -1);
            sqlite3_backup_finish(copy);
            if (rc != SQLITE_DONE) judged = Fail(source, rc, why);
        }
        if (judged == Outcome::Ok) judged = Prepare(*impl, why);
        if (judged == Outcome::Ok) out = std::move(impl);
        return judged;
    }

    static Outcome Fail(sqlite3* db, int code, std::string& why) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        return IsDamage(code) ? Outcome::Damaged : Outcome::Failed;
    }

    // Percent-escapes what a URI path cannot hold as it is.
    static std::string UriPath(const std::string& file) {
        std::string out;
        for (const char c : file) {
            if (c == '%' || c == '?' || c == '#') out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
            else out += c;
        }
        return out;
    }

    // Damage in pages a lookup would not touch would otherwise surface later,
    // one failed read at a time; the table is small, so check it all now.
    static Outcome Judge(sqlite3* db, std::string& why) {
        std::vector<std::string> verdict;
        int rc;
        // The full check, not quick_check: that one passes rows out of key
        // order and NULLs in NOT NULL columns, and a store whose rows are out
        // of order loses what it writes (a lookup misses it).
        if ((rc = Collect(db, "PRAGMA integrity_check", verdict)) != SQLITE_OK) return Fail(db, rc, why);
        if (verdict != std::vector<std::string>{"ok"}) {
            why = "integrity check:";
            for (const std::string& line : verdict) why += " " + line;
            return Outcome::Damaged;
        }
        std::vector<std::string> columns;
        if ((rc = Collect(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY name", columns)) != SQLITE_OK)
            return Fail(db, rc, why);
        if (!columns.empty() && columns != std::vector<std::string>{"fval", "ival", "key", "kind", "sval"}) {
            why = "a \"prefs\" table with other columns: a database, but not one of ours";
            return Outcome::Damaged;
        }
        return Outcome::Ok;
    }

    static Outcome Prepare(Impl& impl, std::string& why) {
        int rc;
        for (const char* sql : kSetup)
            if ((rc = sqlite3_exec(impl.db, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return Fail(impl.db, rc, why);
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&impl.get, kGetSql},    {&impl.put, kPutSql},          {&impl.has, kHasSql},
            {&impl.del, kDeleteSql}, {&impl.delAll, kDeleteAllSql}, {&impl.list, kListSql},
        };
        for (const auto& [stmt, sql] : statements)
            if ((rc = sqlite3_prepare_v3(impl.db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr)) != SQLITE_OK)
                return Fail(impl.db, rc, why);
        return Outcome::Ok;
    }

    // Runs a query and gathers the first column of every row.
    static int Collect(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            rows.push_back(ColumnText(s, 0));
            rc = SQLITE_OK;
        }
        sqlite3_finalize(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // The last failure's message, kept until the store looks at it.
    mutable std::string failure;

    void Report(std::string_view action, std::string_view key) const {
        failure = fmt::format("cannot {} \"{}\": {}", action, key, sqlite3_errmsg(db));
        Log::Error("Preferences: " + failure);
    }

    std::optional<Row> Read(std::string_view key) const {
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        return ReadFile(key);
    }

    void Forget(std::string_view key) {
        if (auto it = cache.find(key); it != cache.end()) cache.erase(it);
    }

    std::optional<Row> ReadFile(std::string_view key) const {
        Use use(get);
        use.BindKey(key);
        const int rc = sqlite3_step(get);
        if (rc == SQLITE_DONE) {
            cache.emplace(std::string(key), std::nullopt);
            return std::nullopt;
        }
        if (rc != SQLITE_ROW) {  // not remembered: the next read tries again
            Report("read", key);
            return std::nullopt;
        }
        Row row;
        row.kind = sqlite3_column_int(get, 0);
        row.ival = sqlite3_column_int64(get, 1);
        row.fval = sqlite3_column_double(get, 2);
        row.sval = ColumnText(get, 3);
        cache.emplace(std::string(key), row);
        return row;
    }

    bool Write(std::string_view key, int kind, sqlite3_int64 ival, double fval, std::string_view sval) {
        Forget(key);
        Use use(put);
        use.BindKey(key);
        sqlite3_bind_int(put, 2, kind);
        sqlite3_bind_int64(put, 3, ival);
        sqlite3_bind_double(put, 4, fval);
        sqlite3_bind_text(put, 5, sval.data(), static_cast<int>(sval.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(put) == SQLITE_DONE) return true;
        Report("write", key);
        return false;
    }

    // True when the statement found a row; `failed` tells an error apart.
    bool Run(sqlite3_stmt* s, std::string_view key, std::string_view action, bool* failed = nullptr) {
        if (s == delAll) cache.clear();
        if (s == del) Forget(key);
        Use use(s);
        if (s != delAll) use.BindKey(key);
        const int rc = sqlite3_step(s);
        const bool bad = rc != SQLITE_DONE && rc != SQLITE_ROW;
        if (bad) Report(action, key);
        if (failed) *failed = bad;
        return rc == SQLITE_ROW;
    }
};

std::string_view ToString(PrefType type) {
    switch (type) {
    case PrefType::Int: return "int";
    case PrefType::String: return "string";
    case PrefType::Float: return "float";
    }
    return "?";
}

PrefsStore::PrefsStore() {
    std::string why;
    ok_ = Impl::Open(":memory:", impl_, why) == Outcome::Ok;
    if (!ok_) Log::Error("Preferences: cannot create an in-memory store: " + why);
}

namespace {

// "<file>.corrupt-20261224-180310" (UTC), with "-2", "-3"... if that name is
// taken, so that a second damaged save never replaces the first one's copy.
fs::path AsideName(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    fs::path base = file;
    base += std::string(".corrupt-") + stamp;
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(fs::path(aside) += "-wal", ec); ++n)
        (aside = base) += "-" + std::to_string(n);
    return aside;
}

}  // namespace

PrefsStore::PrefsStore(fs::path dbFile) : path_(std::move(dbFile)) {
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    std::error_code existsError;
    if (ec && !fs::exists(path_, existsError)) {
        UseMemoryAfterFailure(fmt::format("cannot create the folder {}: {}", path_.parent_path().string(), ec.message()));
        return;
    }
    std::string why;
    Outcome outcome = Impl::Open(path_.string(), impl_, why);
    if (outcome == Outcome::Damaged) {
        // Keep the bad file for inspection rather than deleting the player's
        // data; its log file goes with it, and a stale shared-memory index is
        // dropped so it cannot be mistaken for the new database's.
        impl_.reset();
        const fs::path aside = AsideName(path_);
        fs::rename(path_, aside, ec);
        if (ec) {
            UseMemoryAfterFailure(fmt::format("the file {} is damaged ({}) and cannot be moved aside: {}",
                                              path_.string(), why, ec.message()));
            return;
        }
        fs::path wal = path_, asideWal = aside, shm = path_;
        wal += "-wal";
        asideWal += "-wal";
        shm += "-shm";
        if (fs::exists(wal, ec)) fs::rename(wal, asideWal, ec);
        fs::remove(shm, ec);
        Log::Error(fmt::format("Preferences: the file {} is damaged ({}); it was moved to {} and the preferences "
                               "start empty",
                               path_.string(), why, aside.string()));
        outcome = Impl::Open(path_.string(), impl_, why);
    }
    if (outcome != Outcome::Ok) {
        impl_.reset();
        if (fs::exists(path_, ec))
            UseCopyAfterFailure(fmt::format("cannot write {}: {}", path_.string(), why));
        else
            UseMemoryAfterFailure(fmt::format("cannot open {}: {}", path_.string(), why));
        return;
    }
    ok_ = true;
}

PrefsStore::~PrefsStore() = default;

void PrefsStore::UseMemoryAfterFailure(const std::string& why) {
    Log::Error("Preferences: " + why + "; changes are kept in memory only and will be lost on exit");
    std::string memoryWhy;
    impl_.reset();
    Impl::Open(":memory:", impl_, memoryWhy);
    ok_ = false;
    problem_ = why;
}

void PrefsStore::UseCopyAfterFailure(const std::string& why) {
    std::string copyWhy;
    if (Impl::OpenCopy(path_.string(), impl_, copyWhy) != Outcome::Ok) {
        UseMemoryAfterFailure(fmt::format("{}; cannot read it either: {}", why, copyWhy));
        return;
    }
    Log::Error("Preferences: " + why + "; playing on with the values it holds, changes will be lost on exit");
    ok_ = false;
    readOnly_ = true;
    problem_ = why;
}

// A write that did not reach the file (a full disk, a failing drive) means
// the progress is no longer safe: the store says so from then on and plays
// on in memory, from a copy of what the file held, so that the game reads
// back what it writes; the file keeps the last write that reached it. False
// when the caller must make its change again, in the copy.
bool PrefsStore::Check(bool written, std::string_view key) {
    if (written || !ok_) return true;
    ok_ = false;
    problem_ = impl_->failure.empty() ? fmt::format("cannot write \"{}\"", key) : impl_->failure;
    std::unique_ptr<Impl> copy;
    std::string why;
    if (path_.empty() || Impl::CopyOf(impl_->db, copy, why) != Outcome::Ok) {
        if (!path_.empty()) Log::Error("Preferences: cannot copy the values into memory: " + why);
        return true;
    }
    impl_ = std::move(copy);
    readOnly_ = true;
    Log::Error("Preferences: " + problem_ + "; playing on with the values it holds, changes will be lost on exit");
    return false;
}

int PrefsStore::GetInt(std::string_view key, int def) const {
    if (!impl_) return def;
    const auto row = impl_->Read(key);
    return row && row->kind == kKindInt ? static_cast<int>(row->ival) : def;
}

void PrefsStore::SetInt(std::string_view key, int value) {
    if (impl_ && !Check(impl_->Write(key, kKindInt, value, 0, ""), key)) impl_->Write(key, kKindInt, value, 0, "");
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
    if (!impl_) return def;
    const auto row = impl_->Read(key);
    return row && row->kind == kKindFloat ? static_cast<float>(row->fval) : def;
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (impl_ && !Check(impl_->Write(key, kKindFloat, 0, value, ""), key)) impl_->Write(key, kKindFloat, 0, value, "");
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
    if (!impl_) return std::string(def);
    auto row = impl_->Read(key);
    return row && row->kind == kKindString ? std::move(row->sval) : std::string(def);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (impl_ && !Check(impl_->Write(key, kKindString, 0, 0, value), key)) impl_->Write(key, kKindString, 0, 0, value);
}

std::string PrefsStore::IntegrityCheck(const fs::path& dbFile) {
    sqlite3* db = nullptr;
    std::string result;
    int rc = sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::vector<std::string> lines;
    if (rc == SQLITE_OK) rc = Impl::Collect(db, "PRAGMA integrity_check", lines);
    if (rc != SQLITE_OK) {
        result = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    } else {
        for (const std::string& line : lines) result += (result.empty() ? "" : "; ") + line;
    }
    sqlite3_close_v2(db);
    return result;
}

bool PrefsStore::HasKey(std::string_view key) const { return impl_ && impl_->Run(impl_->has, key, "look up"); }

void PrefsStore::DeleteKey(std::string_view key) {
    if (!impl_) return;
    bool failed = false;
    impl_->Run(impl_->del, key, "delete", &failed);
    if (!Check(!failed, key)) impl_->Run(impl_->del, key, "delete");
}

void PrefsStore::DeleteAll() {
    if (!impl_) return;
    bool failed = false;
    impl_->Run(impl_->delAll, "", "delete all keys", &failed);
    if (!Check(!failed, "all keys")) impl_->Run(impl_->delAll, "", "delete all keys");
}

std::vector<PrefsStore::Entry> PrefsStore::List() const {
    std::vector<Entry> entries;
    if (!impl_) return entries;
    sqlite3_stmt* s = impl_->list;
    Use use(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        Entry entry{ColumnText(s, 0), TypeOfKind(sqlite3_column_int(s, 1)), ""};
        switch (entry.type) {
        case PrefType::Int: entry.value = std::to_string(sqlite3_column_int64(s, 2)); break;
        case PrefType::Float: entry.value = fmt::format("{}", static_cast<float>(sqlite3_column_double(s, 3))); break;
        case PrefType::String: entry.value = ColumnText(s, 4); break;
        }
        entries.push_back(std::move(entry));
    }
    if (rc != SQLITE_DONE) impl_->Report("list", "all keys");
    return entries;
}

}  // namespace engine
