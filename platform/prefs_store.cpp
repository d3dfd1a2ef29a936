#include "platform/prefs_store.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <ctime>
#include <map>
#include <optional>
#include <unordered_map>
#include <system_error>

#include "platform/data_folder.h"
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
//
// The log is checkpointed every 64 pages and cut back to 64 KB afterwards:
// the store is a few pages, and a long run must not grow a log of megabytes.
constexpr const char* kSetup[] = {
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=FULL",
    "PRAGMA wal_autocheckpoint=64",
    "PRAGMA journal_size_limit=65536",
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

// Refused: a file that must not be touched at all (another program's
// database), as opposed to one that cannot be written now (Failed).
enum class Outcome { Ok, Damaged, Failed, Refused };

// Opening a file never follows a link.
constexpr int kFileFlags = SQLITE_OPEN_NOFOLLOW;

// Why the store file or one of SQLite's files beside it cannot be used: a
// link, a FIFO...; empty when all are regular files or missing.
std::string EntriesProblem(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path entry = file;
        entry += suffix;
        if (std::string problem = DataFolder::EntryProblem(entry); !problem.empty()) return problem;
    }
    return "";
}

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
        const bool inFile = file != ":memory:";
        int rc = sqlite3_open_v2(file.c_str(), &impl->db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (inFile ? kFileFlags : 0), nullptr);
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
        if (inFile && MarkOurs(impl->db) != SQLITE_OK) return Fail(impl->db, sqlite3_errcode(impl->db), why);
        out = std::move(impl);
        return Outcome::Ok;
    }

    // A store made before stores carried the game's mark gets it now.
    static int MarkOurs(sqlite3* db) {
        std::vector<std::string> id;
        int rc = Collect(db, "PRAGMA application_id", id);
        if (rc != SQLITE_OK || (!id.empty() && id[0] == std::to_string(kApplicationId))) return rc;
        const std::string sql = fmt::format("PRAGMA application_id={}", kApplicationId);
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }

    // Reads `file` without writing anything beside it and copies it into a
    // store in memory, for a save that cannot be written.
    static Outcome OpenCopy(const std::string& file, std::unique_ptr<Impl>& out, std::string& why) {
        sqlite3* source = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY | kFileFlags, nullptr);
        Outcome judged = rc == SQLITE_OK ? Judge(source, why) : Fail(source, rc, why);
        if (judged == Outcome::Failed) {
            // A log file left by a crash cannot be read beside a folder that
            // refuses the shared index; the main file alone still holds every
            // change checkpointed before.
            sqlite3_close_v2(source);
            source = nullptr;
            const std::string uri = "file:" + UriPath(file) + "?immutable=1";
            rc = sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | kFileFlags, nullptr);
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
        if (const Outcome identity = Identify(db, why); identity != Outcome::Ok) return identity;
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
        return Outcome::Ok;
    }

    // Whether the database is this game's store (its mark, or from before
    // the mark: nothing but our table), before anything is written to it.
    static Outcome Identify(sqlite3* db, std::string& why) {
        std::vector<std::string> id, tables, columns;
        int rc;
        if ((rc = Collect(db, "PRAGMA application_id", id)) != SQLITE_OK) return Fail(db, rc, why);
        if ((rc = Collect(db, "SELECT name FROM sqlite_schema WHERE type IN ('table','view') ORDER BY name",
                          tables)) != SQLITE_OK)
            return Fail(db, rc, why);
        if ((rc = Collect(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY name", columns)) != SQLITE_OK)
            return Fail(db, rc, why);
        const bool ours = !id.empty() && id[0] == std::to_string(kApplicationId);
        const bool ourTable = columns == std::vector<std::string>{"fval", "ival", "key", "kind", "sval"};
        if (ours && (tables.empty() || (tables == std::vector<std::string>{"prefs"} && ourTable))) return Outcome::Ok;
        if (ours) {
            why = "the game's store holds other tables or columns";
            return Outcome::Damaged;
        }
        if (!id.empty() && id[0] != "0") {
            why = fmt::format("it is another program's database (application id {})", id[0]);
            return Outcome::Refused;
        }
        if (tables.empty() || (tables == std::vector<std::string>{"prefs"} && ourTable)) return Outcome::Ok;
        std::string names;
        for (const std::string& t : tables) names += (names.empty() ? "" : ", ") + t;
        why = "it is another program's database (tables: " + Log::Escape(names) + ")";
        return Outcome::Refused;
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

    // Every row of `from` into `to`'s table, replacing what it held, in one
    // transaction: all or nothing.
    static bool CopyRows(sqlite3* from, Impl& to) {
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(from, kListSql, -1, &rows, nullptr) != SQLITE_OK) return false;
        bool ok = sqlite3_exec(to.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                  sqlite3_exec(to.db, kDeleteAllSql, nullptr, nullptr, nullptr) == SQLITE_OK;
        int rc = SQLITE_ROW;
        while (ok && (rc = sqlite3_step(rows)) == SQLITE_ROW)
            ok = to.Insert(ColumnText(rows, 0), RowAt(rows, 1));
        sqlite3_finalize(rows);
        ok = ok && rc == SQLITE_DONE && sqlite3_exec(to.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) sqlite3_exec(to.db, "ROLLBACK", nullptr, nullptr, nullptr);
        to.cache.clear();
        return ok;
    }

    // The kind and values at columns first.. of a row.
    static Row RowAt(sqlite3_stmt* s, int first) {
        Row row;
        row.kind = sqlite3_column_int(s, first);
        row.ival = sqlite3_column_int64(s, first + 1);
        row.fval = sqlite3_column_double(s, first + 2);
        row.sval = ColumnText(s, first + 3);
        return row;
    }

    bool Insert(std::string_view key, const Row& row) {
        Use use(put);
        use.BindKey(key);
        sqlite3_bind_int(put, 2, row.kind);
        sqlite3_bind_int64(put, 3, row.ival);
        sqlite3_bind_double(put, 4, row.fval);
        sqlite3_bind_text(put, 5, row.sval.data(), static_cast<int>(row.sval.size()), SQLITE_TRANSIENT);
        return sqlite3_step(put) == SQLITE_DONE;
    }

    // Reads what can still be read from a damaged store: forwards from the
    // first key and backwards from the last until each meets the damage,
    // then, between the two, each range of keys starting with one byte or
    // two printable characters on its own. A damaged page loses the rows it
    // holds and, at worst, those between it and the next readable range.
    static std::vector<std::pair<std::string, Row>> ReadDamaged(const std::string& file, PrefsSalvage& report) {
        std::map<std::string, Row> rows;
        sqlite3* db = nullptr;
        sqlite3_stmt* up = nullptr;
        sqlite3_stmt* down = nullptr;
        const char* upSql =
            "SELECT key, kind, ival, fval, sval FROM prefs WHERE key >= ?1 AND (?2 IS NULL OR key < ?2) ORDER BY key";
        const char* downSql = "SELECT key, kind, ival, fval, sval FROM prefs ORDER BY key DESC";
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | kFileFlags, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, upSql, -1, &up, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, downSql, -1, &down, nullptr) != SQLITE_OK) {
            report.unreadable = {{"", ""}};
            sqlite3_finalize(up);
            sqlite3_close_v2(db);
            return {};
        }
        // Steps `s` to its end, keeping every sound row; false on damage.
        // `last` is the last key read.
        auto drain = [&rows](sqlite3_stmt* s, std::string* last) {
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                Row row = RowAt(s, 1);
                if (sqlite3_column_type(s, 0) != SQLITE_TEXT || row.kind < kKindInt || row.kind > kKindFloat) continue;
                std::string key = ColumnText(s, 0);
                if (last) *last = key;
                rows.emplace(std::move(key), std::move(row));
            }
            sqlite3_reset(s);
            return rc == SQLITE_DONE;
        };
        auto readUp = [&](const std::string& from, const std::string* to, std::string* last) {
            sqlite3_bind_text(up, 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
            if (to) sqlite3_bind_text(up, 2, to->data(), static_cast<int>(to->size()), SQLITE_TRANSIENT);
            else sqlite3_bind_null(up, 2);
            return drain(up, last);
        };
        std::string first, lastDown;  // the damage lies in [first, lastDown)
        if (!readUp("", nullptr, &first)) {
            if (!first.empty()) first += std::string(1, '\0');  // just past the last key read
            drain(down, &lastDown);  // stops at the damage too
            std::vector<std::string> bounds{""};
            for (int c = 1; c < 256; ++c) {
                bounds.emplace_back(1, static_cast<char>(c));
                if (c >= 0x20 && c < 0x7f)
                    for (int d = 0x20; d < 0x7f; ++d) bounds.push_back({static_cast<char>(c), static_cast<char>(d)});
            }
            for (size_t i = 0; i < bounds.size(); ++i) {
                std::string from = std::max(bounds[i], first);
                const bool open = i + 1 == bounds.size() && lastDown.empty();
                std::string to = i + 1 < bounds.size() ? bounds[i + 1] : lastDown;
                if (!lastDown.empty() && to > lastDown) to = lastDown;
                if (!open && from >= to) continue;
                if (readUp(from, open ? nullptr : &to, nullptr)) continue;
                // Neighbouring damaged ranges are told as one.
                if (!report.unreadable.empty() && report.unreadable.back().second == from)
                    report.unreadable.back().second = open ? "" : to;
                else
                    report.unreadable.emplace_back(from, open ? "" : to);
            }
        }
        sqlite3_finalize(up);
        sqlite3_finalize(down);
        sqlite3_close_v2(db);
        report.kept = rows.size();
        return {std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end())};
    }

    // Writes what a damaged store still held into this new one, and says so.
    void SaveSalvaged(const std::vector<std::pair<std::string, Row>>& rows, PrefsSalvage& salvage,
                      const fs::path& path, const std::string& why);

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

bool PrefsSalvage::MayHaveLost(std::string_view key) const {
    for (const auto& [from, to] : unreadable)
        if (key >= std::string_view(from) && (to.empty() || key < std::string_view(to))) return true;
    return false;
}

PrefsStore::PrefsStore(fs::path dbFile, PrefsAccess access) : path_(std::move(dbFile)) {
    if (const std::string refused = EntriesProblem(path_); !refused.empty()) {
        UseMemoryAfterFailure(refused + "; it is left untouched");
        return;
    }
    if (access == PrefsAccess::ReadOnly) {
        OpenReadOnly();
        return;
    }
    retryable_ = true;
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    std::error_code existsError;
    if (ec && !fs::exists(path_, existsError)) {
        UseMemoryAfterFailure(fmt::format("cannot create the folder {}: {}", path_.parent_path().string(), ec.message()));
        return;
    }
    std::string why;
    Outcome outcome = Impl::Open(path_.string(), impl_, why);
    if (outcome == Outcome::Refused) {
        retryable_ = false;
        impl_.reset();
        UseMemoryAfterFailure(fmt::format("{} is not this game's saved game: {}; it is left untouched",
                                          path_.string(), why));
        return;
    }
    if (outcome == Outcome::Damaged) {
        impl_.reset();
        salvage_.happened = true;
        const auto rows = Impl::ReadDamaged(path_.string(), salvage_);
        // Keep the bad file for inspection rather than deleting the player's
        // data; its log file goes with it, and a stale shared-memory index is
        // dropped so it cannot be mistaken for the new database's.
        const fs::path aside = AsideName(path_);
        fs::rename(path_, aside, ec);
        if (ec) {
            retryable_ = false;
            salvage_ = {};
            UseMemoryAfterFailure(fmt::format("the file {} is damaged ({}) and cannot be moved aside: {}",
                                              path_.string(), why, ec.message()));
            return;
        }
        salvage_.aside = aside;
        fs::path wal = path_, asideWal = aside, shm = path_;
        wal += "-wal";
        asideWal += "-wal";
        shm += "-shm";
        if (fs::exists(wal, ec)) fs::rename(wal, asideWal, ec);
        fs::remove(shm, ec);
        outcome = Impl::Open(path_.string(), impl_, why);
        if (outcome == Outcome::Ok) impl_->SaveSalvaged(rows, salvage_, path_, why);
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

void PrefsStore::Impl::SaveSalvaged(const std::vector<std::pair<std::string, Row>>& rows, PrefsSalvage& salvage_,
                                     const fs::path& path_, const std::string& why) {
    Impl* impl_ = this;
    bool saved = sqlite3_exec(impl_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const auto& [key, row] : rows) saved = saved && impl_->Insert(key, row);
    saved = saved && sqlite3_exec(impl_->db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!saved) {
        sqlite3_exec(impl_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        salvage_.kept = 0;
    }
    impl_->cache.clear();
    std::string lost;
    for (const auto& [from, to] : salvage_.unreadable)
        lost += fmt::format("{}[\"{}\", {})", lost.empty() ? "" : ", ", Log::Escape(from),
                            to.empty() ? "the end" : "\"" + Log::Escape(to) + "\"");
    Log::Error(fmt::format("Preferences: the file {} is damaged ({}); it was moved to {}; {} values were read back "
                           "into the new store{}",
                           path_.string(), why, salvage_.aside.string(), salvage_.kept,
                           lost.empty() ? ", nothing else was lost" : "; the keys in " + lost + " could not be read"));
}

PrefsStore::~PrefsStore() = default;

void PrefsStore::OpenReadOnly() {
    std::error_code ec;
    if (!fs::exists(path_, ec)) {
        UseMemoryAfterFailure(fmt::format("there is no saved game at {}", path_.string()));
        return;
    }
    std::string why;
    if (Impl::OpenCopy(path_.string(), impl_, why) != Outcome::Ok) {
        UseMemoryAfterFailure(fmt::format("cannot read {}: {}", path_.string(), why));
        return;
    }
    ok_ = true;
    readOnly_ = true;
}

void PrefsStore::UseMemoryAfterFailure(const std::string& why) {
    Log::Error("Preferences: " + why + "; changes are kept in memory only and will be lost on exit");
    std::string memoryWhy;
    impl_.reset();
    Impl::Open(":memory:", impl_, memoryWhy);
    ok_ = false;
    holdsFile_ = false;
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
    holdsFile_ = true;
    problem_ = why;
}

// A write that did not reach the file (a full disk, a failing drive) means
// the progress is no longer safe: the store says so and plays on in memory,
// from a copy of what the file held, so that the game reads back what it
// writes; the file keeps the last write that reached it. Each later change
// tries the file again (TryToSaveAgain). False when the caller must make its
// change again, in the copy.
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
    holdsFile_ = true;
    Log::Error("Preferences: " + problem_ + "; playing on with the values it holds, changes will be lost on exit "
               "unless the file can be written again");
    return false;
}

template <class Change>
void PrefsStore::Apply(std::string_view key, Change change) {
    if (!impl_) return;
    const bool wasSaving = ok_;
    if (!Check(change(), key)) change();
    else if (!wasSaving) TryToSaveAgain();
}

bool PrefsStore::TryToSaveAgain() {
    if (ok_ || !retryable_ || !impl_ || path_.empty()) return ok_;
    if (!EntriesProblem(path_).empty()) return false;
    std::error_code ec;
    // A store that never read the file must not replace a save that has
    // appeared since (a folder mounted late): only an empty or new file.
    if (!holdsFile_ && fs::exists(path_, ec) && fs::file_size(path_, ec) > 0) return false;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    std::unique_ptr<Impl> file;
    std::string why;
    if (Impl::Open(path_.string(), file, why) != Outcome::Ok || !Impl::CopyRows(impl_->db, *file)) return false;
    impl_ = std::move(file);
    ok_ = true;
    readOnly_ = false;
    holdsFile_ = false;
    problem_.clear();
    Log::Warning("Preferences: " + path_.string() + " can be written again; every value is saved");
    return true;
}

int PrefsStore::GetInt(std::string_view key, int def) const {
    if (!impl_) return def;
    const auto row = impl_->Read(key);
    return row && row->kind == kKindInt ? static_cast<int>(row->ival) : def;
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Apply(key, [&] { return impl_->Write(key, kKindInt, value, 0, ""); });
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
    if (!impl_) return def;
    const auto row = impl_->Read(key);
    return row && row->kind == kKindFloat ? static_cast<float>(row->fval) : def;
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    Apply(key, [&] { return impl_->Write(key, kKindFloat, 0, value, ""); });
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
    if (!impl_) return std::string(def);
    auto row = impl_->Read(key);
    return row && row->kind == kKindString ? std::move(row->sval) : std::string(def);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Apply(key, [&] { return impl_->Write(key, kKindString, 0, 0, value); });
}

std::string PrefsStore::IntegrityCheck(const fs::path& dbFile) {
    if (const std::string refused = EntriesProblem(dbFile); !refused.empty()) return refused;
    sqlite3* db = nullptr;
    std::string result;
    int rc = sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READONLY | kFileFlags, nullptr);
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
    Apply(key, [&] {
        bool failed = false;
        impl_->Run(impl_->del, key, "delete", &failed);
        return !failed;
    });
}

void PrefsStore::DeleteAll() {
    Apply("all keys", [&] {
        bool failed = false;
        impl_->Run(impl_->delAll, "", "delete all keys", &failed);
        return !failed;
    });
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
