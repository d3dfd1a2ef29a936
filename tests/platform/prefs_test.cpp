#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <climits>
#include <set>
#include <map>
#include <string>

#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/prefs_store.h"
#include "read_only.h"
#include "temp_dir.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PrefsTest : public ::testing::Test {
protected:
    TempDir dir;
    // A folder that does not exist yet: the store must create it.
    std::filesystem::path db = dir / "saves/prefs.db";
};

// Runs SQLite's own full check on a database file.
std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &s, nullptr);
        verdict = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                                                : sqlite3_errmsg(raw);
        sqlite3_finalize(s);
    }
    sqlite3_close(raw);
    return verdict;
}

void Exec(const std::filesystem::path& file, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

TEST_F(PrefsTest, ValuesSurviveARestart) {
    const std::string nul("a\0b", 3);
    const std::string injection = "x'); DROP TABLE prefs; --";
    {
        PrefsStore store(db);
        ASSERT_TRUE(store.ok());
        store.SetInt("Rank", 41);
        store.SetInt("Rank", 42);  // overwrite, not a second row
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        store.SetFloat("volume", 0.1f);
        store.SetFloat("neg", -2.5f);
        store.SetString("NamePlayer", "Zoë — 日本");
        store.SetString("empty", "");
        store.SetString("nul", nul);
        store.SetString(injection, "kept");
        store.SetInt("", 7);
    }
    PrefsStore store(db);
    ASSERT_TRUE(store.ok());
    EXPECT_EQ(store.GetInt("Rank"), 42);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    EXPECT_EQ(store.GetFloat("neg"), -2.5f);
    EXPECT_EQ(store.GetString("NamePlayer"), "Zoë — 日本");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("nul"), nul);
    EXPECT_EQ(store.GetString(injection), "kept");
    EXPECT_EQ(store.GetInt(""), 7);
    EXPECT_EQ(store.List().size(), 10u);
}

TEST_F(PrefsTest, MissingKeysGiveTheDefault) {
    PrefsStore store(db);
    EXPECT_FALSE(store.HasKey("Rank"));
    EXPECT_EQ(store.GetInt("Rank"), 0);
    EXPECT_EQ(store.GetInt("Rank", 5), 5);
    EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("NamePlayer"), "");
    EXPECT_EQ(store.GetString("NamePlayer", "Player"), "Player");
    EXPECT_THAT(store.List(), IsEmpty());
}

TEST_F(PrefsTest, AKeyReadAsAnotherTypeGivesTheDefault) {
    PrefsStore store(db);
    store.SetInt("i", 7);
    store.SetString("s", "7");
    store.SetFloat("f", 7.0f);
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetString("f", "d"), "d");

    // Writing another type replaces the value and its type.
    store.SetString("i", "now text");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i"), "now text");
}

TEST_F(PrefsTest, ListIsSortedByKeyWithTypedText) {
    PrefsStore store(db);
    store.SetString("b", "bee");
    store.SetFloat("a2", 0.1f);
    store.SetInt("a", -3);
    store.SetInt("B", 1);
    using E = PrefsStore::Entry;
    EXPECT_THAT(store.List(), ElementsAre(E{"B", PrefType::Int, "1"}, E{"a", PrefType::Int, "-3"},
                                          E{"a2", PrefType::Float, "0.1"}, E{"b", PrefType::String, "bee"}));
}

TEST_F(PrefsTest, DeletionsAreKeptAcrossARestart) {
    {
        PrefsStore store(db);
        store.SetInt("keep", 1);
        store.SetInt("drop", 2);
        store.DeleteKey("drop");
        store.DeleteKey("never-set");
        EXPECT_FALSE(store.HasKey("drop"));
        EXPECT_EQ(store.GetInt("drop", -1), -1);
    }
    {
        PrefsStore store(db);
        EXPECT_TRUE(store.HasKey("keep"));
        EXPECT_FALSE(store.HasKey("drop"));
        store.DeleteAll();
        EXPECT_THAT(store.List(), IsEmpty());
    }
    PrefsStore store(db);
    EXPECT_THAT(store.List(), IsEmpty());
    store.SetInt("after", 3);  // still writable after DeleteAll
    EXPECT_EQ(store.GetInt("after"), 3);
}

struct BadFileCase {
    const char* name;
    void (*make)(const std::filesystem::path&);
    bool damaged;  // false: usable as it is, must not be moved
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

void MakeGarbage(const std::filesystem::path& f) {
    std::string junk;
    while (junk.size() < 8192) junk += "this is not a database ";
    WriteFile(f, junk);
}
void MakeEmpty(const std::filesystem::path& f) { WriteFile(f, ""); }
void MakeBrokenPages(const std::filesystem::path& f) {
    {
        PrefsStore store(f);
        for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    // Keep the header and schema page, overwrite the table's pages.
    std::string bytes = ReadFile(f);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
    WriteFile(f, bytes);
}

// The copies of damaged files beside `db`, oldest first.
std::vector<std::filesystem::path> Asides(const std::filesystem::path& db) {
    std::vector<std::filesystem::path> found;
    const std::string prefix = db.filename().string() + ".corrupt-";
    for (const auto& e : std::filesystem::directory_iterator(db.parent_path())) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(prefix) && !name.ends_with("-wal")) found.push_back(e.path());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
    });
    return found;
}

// Two damaged saves in the same second: each copy stays, the second one never
// replaces the first.
TEST_F(PrefsTest, EachDamagedSaveKeepsItsOwnCopy) {
    std::filesystem::create_directories(db.parent_path());
    for (const char* junk : {"first damaged save", "second damaged save"}) {
        WriteFile(db, std::string(junk) + std::string(5000, 'x'));
        PrefsStore store(db);
        EXPECT_TRUE(store.ok());
    }
    const auto asides = Asides(db);
    ASSERT_EQ(asides.size(), 2u);
    std::set<std::string> contents;
    for (const auto& a : asides) {
        EXPECT_THAT(a.filename().string(), ::testing::MatchesRegex(R"(.*\.corrupt-[0-9]+-[0-9]+(-2)?)"));
        contents.insert(ReadFile(a).substr(0, 6));
    }
    EXPECT_EQ(contents, (std::set<std::string>{"first ", "second"}));
}

class BadFileTest : public PrefsTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, RecoversWithAMessageAndKeepsTheBadFileAside) {
    const BadFileCase& c = GetParam();
    std::filesystem::create_directories(db.parent_path());
    c.make(db);
    const std::string original = ReadFile(db);
    {
        LogCapture log;
        PrefsStore store(db);
        EXPECT_TRUE(store.ok());
        const std::vector<std::filesystem::path> asides = Asides(db);
        if (c.damaged) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged")) << c.name;
            EXPECT_TRUE(log.Contains(db.string())) << c.name;
            ASSERT_EQ(asides.size(), 1u);
            EXPECT_TRUE(log.Contains(asides[0].string())) << c.name;
            EXPECT_TRUE(ReadFile(asides[0]) == original) << "the file moved aside was changed";
            EXPECT_THAT(store.List(), IsEmpty());
        } else {
            EXPECT_THAT(log.lines(), IsEmpty());
            EXPECT_THAT(asides, IsEmpty());
        }
        store.SetInt("Rank", 9);
    }
    PrefsStore reopened(db);
    EXPECT_TRUE(reopened.ok());
    EXPECT_EQ(reopened.GetInt("Rank"), 9);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest,
                         ::testing::Values(BadFileCase{"garbage", MakeGarbage, true},
                                           BadFileCase{"broken_pages", MakeBrokenPages, true},
                                           BadFileCase{"empty", MakeEmpty, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Found by the prefs fuzzer: one key changed in place so that the rows are no
// longer in key order ("NamePlayer" now reads "mNPlayer8.") passes SQLite's
// quick_check, and the store then lost values: after one write, "Rank" was
// no longer found. The full integrity check sees it; the file is set aside.
TEST_F(PrefsTest, RowsOutOfKeyOrderAreDamageNotLostValues) {
    {
        PrefsStore store(db);
        store.SetString("NamePlayer", "Ada");
        store.SetInt("Rank", 4);
    }
    std::string bytes = ReadFile(db);
    const size_t at = bytes.find("NamePlayer");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find("NamePlayer", at + 1), std::string::npos);
    bytes.replace(at, 10, "mNPlayer8.");
    WriteFile(db, bytes);

    LogCapture log;
    PrefsStore store(db);
    EXPECT_TRUE(store.ok()) << store.problem();
    EXPECT_EQ(Asides(db).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "row not in PRIMARY KEY order"));
    store.SetInt("TotalCurrencyKey", 1);
    store.SetInt("Rank", 5);
    EXPECT_EQ(store.GetInt("TotalCurrencyKey"), 1);
    EXPECT_EQ(store.GetInt("Rank"), 5);
}

TEST_F(PrefsTest, UnusableLocationFallsBackToMemory) {
    WriteFile(dir / "file", "x");  // a file where the folder should be
    LogCapture log;
    PrefsStore store(dir / "file/prefs.db");
    EXPECT_FALSE(store.ok());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory only"));
    store.SetInt("Rank", 3);
    EXPECT_EQ(store.GetInt("Rank"), 3);
    EXPECT_EQ(ReadFile(dir / "file"), "x");  // nothing moved or overwritten
}

// A save that cannot be written (a read-only file, or a read-only folder that
// refuses SQLite's side files) still plays with everything it holds; changes
// last until exit and the file is left exactly as it was.
TEST_F(PrefsTest, UnwritableSaveIsPlayedFromACopyOfItsValues) {
    for (const bool folderOnly : {false, true}) {
        TempDir here;
        const auto file = here / "prefs.sqlite";
        {
            PrefsStore store(file);
            store.SetInt("TotalCurrencyKey", 1234);
            store.SetString("NamePlayer", "Ada");
        }
        const std::string before = ReadFile(file);
        namespace fs = std::filesystem;
        if (!folderOnly) fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
        fs::permissions(here.path(), fs::perms::owner_read | fs::perms::owner_exec);
        {
            NoWriteOverride noOverride;
            LogCapture log;
            PrefsStore store(file);
            EXPECT_FALSE(store.ok()) << folderOnly;
            EXPECT_TRUE(store.readOnly()) << folderOnly;
            EXPECT_THAT(store.problem(), ::testing::HasSubstr(file.string()));
            EXPECT_TRUE(log.Contains(LogLevel::Error, "changes will be lost on exit"));
            EXPECT_EQ(store.GetInt("TotalCurrencyKey"), 1234);
            EXPECT_EQ(store.GetString("NamePlayer"), "Ada");
            store.SetInt("TotalCurrencyKey", 1300);  // the session goes on
            EXPECT_EQ(store.GetInt("TotalCurrencyKey"), 1300);
        }
        fs::permissions(here.path(), fs::perms::owner_all);
        EXPECT_TRUE(ReadFile(file) == before) << "the unwritable save was changed";
        EXPECT_EQ(PrefsStore(file).GetInt("TotalCurrencyKey"), 1234);
    }
}

// The disk fills up during a run: from the first write that fails, the store
// says why (what the "PROGRESS CANNOT BE SAVED" notice shows) and plays on in
// memory with every value it held and every change since; the file keeps the
// last write that reached it, whole.
TEST_F(PrefsTest, ADiskFillingUpMidGameKeepsTheValuesInMemory) {
    ASSERT_TRUE(PlayerPrefs::Open(db));
    PlayerPrefs::SetInt("TotalCurrencyKey", 100);
    PlayerPrefs::SetString("NamePlayer", "Ada");
    {
        FullDisk full;
        ASSERT_TRUE(full.active());
        LogCapture log;
        PlayerPrefs::SetInt("TotalCurrencyKey", 150);
        EXPECT_THAT(PlayerPrefs::SaveProblem(), ::testing::HasSubstr("TotalCurrencyKey"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "changes will be lost on exit"));
        PlayerPrefs::SetInt("Rank", 3);
        PlayerPrefs::DeleteKey("NamePlayer");
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrencyKey"), 150);
        EXPECT_EQ(PlayerPrefs::GetInt("Rank"), 3);
        EXPECT_FALSE(PlayerPrefs::HasKey("NamePlayer"));
    }
    EXPECT_EQ(IntegrityCheck(db), "ok");
    EXPECT_EQ(PrefsStore(db, PrefsAccess::ReadOnly).GetInt("TotalCurrencyKey"), 100);  // the file kept the last write
    // Room again: the next change writes every value back, and saving goes on.
    PlayerPrefs::SetInt("LM_CurrentLevel", 9);
    EXPECT_EQ(PlayerPrefs::SaveProblem(), "");
    PlayerPrefs::SetInt("Rank", 4);
    PlayerPrefs::Close();
    EXPECT_EQ(IntegrityCheck(db), "ok");
    PrefsStore file(db);
    EXPECT_TRUE(file.ok());
    EXPECT_EQ(file.GetInt("TotalCurrencyKey"), 150);
    EXPECT_FALSE(file.HasKey("NamePlayer"));
    EXPECT_EQ(file.GetInt("Rank"), 4);
    EXPECT_EQ(file.GetInt("LM_CurrentLevel"), 9);
}

// The same at a scene load, with no change to write: the retry alone saves.
TEST_F(PrefsTest, ASaveThatFailedIsWrittenAgainAtTheNextRetry) {
    ASSERT_TRUE(PlayerPrefs::Open(db));
    {
        FullDisk full;
        PlayerPrefs::SetInt("TotalCurrencyKey", 150);
        EXPECT_FALSE(PlayerPrefs::RetrySaving());
    }
    EXPECT_TRUE(PlayerPrefs::RetrySaving());
    PlayerPrefs::Close();
    EXPECT_EQ(PrefsStore(db).GetInt("TotalCurrencyKey"), 150);
}

TEST_F(PrefsTest, PlayerPrefsTellsWhyProgressIsNotSaved) {
    EXPECT_EQ(PlayerPrefs::SaveProblem(), "");  // no file asked for: nothing to report
    ASSERT_TRUE(PlayerPrefs::Open(db));
    EXPECT_EQ(PlayerPrefs::SaveProblem(), "");
    PlayerPrefs::Close();
    WriteFile(dir / "file", "x");
    EXPECT_FALSE(PlayerPrefs::Open(dir / "file/prefs.db"));
    EXPECT_THAT(PlayerPrefs::SaveProblem(), ::testing::HasSubstr("cannot create the folder"));
    PlayerPrefs::Close();
}

// A writer killed at any moment must lose no write that had returned, and
// leave a sound database. The child reports each finished write through a
// pipe; rounds kill it at different points on top of earlier rounds' data.
TEST_F(PrefsTest, KilledWriterLosesNoCompletedWrite) {
    auto key = [](int round, int i) { return "k" + std::to_string(round) + "_" + std::to_string(i); };
    auto value = [](int round, int i) {
        return std::to_string(i) + ":" + std::string(3000, static_cast<char>('a' + (i + round) % 26));
    };
    std::map<std::string, std::string> expected;
    const int killAfter[] = {1, 40, 300};
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            PrefsStore store(db);
            for (int i = 0; i < 1'000'000; ++i) {
                store.SetString(key(round, i), value(round, i));
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
            }
            _exit(0);
        }
        close(fds[1]);
        int index = 0, count = 0, last = -1;
        while (read(fds[0], &index, sizeof index) == sizeof index) {  // until the child is gone
            last = index;
            if (++count == killAfter[round]) kill(pid, SIGKILL);
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended early, status " << status;
        for (int i = 0; i <= last; ++i) expected[key(round, i)] = value(round, i);
    }

    EXPECT_EQ(IntegrityCheck(db), "ok");
    PrefsStore store(db);
    ASSERT_TRUE(store.ok());
    int missing = 0;
    for (const auto& [k, v] : expected)
        if (store.GetString(k) != v) ++missing;
    EXPECT_EQ(missing, 0) << "of " << expected.size() << " completed writes";
}

TEST_F(PrefsTest, PlayerPrefsForwardsToTheOpenFile) {
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("Rank", 1);  // nothing open: memory, no crash
    EXPECT_EQ(PlayerPrefs::GetInt("Rank"), 1);

    ASSERT_TRUE(PlayerPrefs::Open(db));
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(PlayerPrefs::HasKey("Rank"));  // the memory values do not leak into the file
    PlayerPrefs::SetInt("Rank", 12);
    PlayerPrefs::SetString("NamePlayer", "Ada");
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::GetInt("Rank", -1), -1);

    ASSERT_TRUE(PlayerPrefs::Open(db));
    EXPECT_EQ(PlayerPrefs::GetInt("Rank"), 12);
    EXPECT_EQ(PlayerPrefs::GetString("NamePlayer"), "Ada");
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    PlayerPrefs::DeleteKey("Rank");
    EXPECT_EQ(PlayerPrefs::List().size(), 2u);
    PlayerPrefs::DeleteAll();
    EXPECT_THAT(PlayerPrefs::List(), IsEmpty());
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The database's first page bytes for each page of `file` (4096 bytes each).
std::vector<int> PageTypes(const std::string& bytes) {
    std::vector<int> types;
    for (size_t at = 0; at < bytes.size(); at += 4096)
        types.push_back(static_cast<unsigned char>(bytes[at + (at == 0 ? 100 : 0)]));
    return types;
}

// One damaged page of many no longer resets the whole save: every row the
// other pages hold is read back into the new store, the damaged copy stays
// aside, and the report says which keys may be lost (what the player's
// notice tells).
TEST_F(PrefsTest, ADamagedPageLosesOnlyItsRowsAndTheReportSaysWhere) {
    {
        PrefsStore store(db);
        store.SetInt("LM_CurrentLevel", 19);
        store.SetInt("TotalCurrencyKey", 2510);
        for (int i = 0; i < 300; ++i) store.SetString("item" + std::to_string(1000 + i), std::string(200, 'v'));
        store.SetString("zName", "Ada");
    }
    std::string bytes = ReadFile(db);
    const std::vector<int> types = PageTypes(bytes);
    std::vector<size_t> leaves;
    for (size_t p = 0; p < types.size(); ++p)
        if (types[p] == 10) leaves.push_back(p);
    ASSERT_GT(leaves.size(), 4u);
    const size_t hit = leaves[leaves.size() / 2];
    for (size_t i = hit * 4096; i < (hit + 1) * 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
    WriteFile(db, bytes);

    LogCapture log;
    PrefsStore store(db);
    ASSERT_TRUE(store.ok()) << store.problem();
    const PrefsSalvage& salvage = store.salvage();
    EXPECT_TRUE(salvage.happened);
    EXPECT_FALSE(salvage.complete());
    EXPECT_EQ(store.GetInt("LM_CurrentLevel"), 19);
    EXPECT_EQ(store.GetInt("TotalCurrencyKey"), 2510);
    EXPECT_EQ(store.GetString("zName"), "Ada");
    const size_t kept = store.List().size();
    EXPECT_EQ(salvage.kept, kept);
    EXPECT_GT(kept, 250u);  // one page of about a dozen rows is lost, not 303
    EXPECT_LT(kept, 303u);
    for (int i = 0; i < 300; ++i) {
        const std::string key = "item" + std::to_string(1000 + i);
        EXPECT_EQ(store.HasKey(key), !salvage.MayHaveLost(key)) << key;
    }
    EXPECT_FALSE(salvage.MayHaveLost("LM_CurrentLevel"));
    ASSERT_EQ(Asides(db).size(), 1u);
    EXPECT_EQ(salvage.aside, Asides(db)[0]);
    EXPECT_TRUE(ReadFile(salvage.aside) == bytes) << "the damaged copy is kept as it was";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "values were read back"));
    store.SetInt("Rank", 2);
    EXPECT_EQ(IntegrityCheck(db), "ok");
}

// A damaged file the whole of which can still be read (here, rows out of
// order) keeps every value; garbage keeps nothing and says so.
TEST_F(PrefsTest, ASalvageReportsWholeOrNothing) {
    {
        PrefsStore store(db);
        store.SetString("NamePlayer", "Ada");
        store.SetInt("Rank", 4);
    }
    std::string bytes = ReadFile(db);
    bytes.replace(bytes.find("NamePlayer"), 10, "mNPlayer8.");
    WriteFile(db, bytes);
    {
        PrefsStore store(db);
        EXPECT_TRUE(store.salvage().happened);
        EXPECT_TRUE(store.salvage().complete());
        EXPECT_EQ(store.salvage().kept, 2u);
        EXPECT_EQ(store.GetInt("Rank"), 4);
    }
    MakeGarbage(db);
    PrefsStore store(db);
    EXPECT_TRUE(store.salvage().happened);
    EXPECT_EQ(store.salvage().kept, 0u);
    EXPECT_TRUE(store.salvage().MayHaveLost("Rank"));
}

// Another program's database at the store's name, or reached through a link,
// is never changed (no table added, no journal switched, nothing moved); a
// link never leads the store elsewhere and a FIFO never blocks the start.
TEST_F(PrefsTest, WhatIsNotTheGamesOwnStoreIsLeftUntouched) {
    std::filesystem::create_directories(db.parent_path());
    const auto other = dir / "other.sqlite";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    const Case cases[] = {
        {"other tables", [&] { Exec(db, "CREATE TABLE users(name TEXT); INSERT INTO users VALUES('x')"); }, "another program's"},
        {"other prefs table", [&] { Exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)"); }, "another program's"},
        {"other application id", [&] { Exec(db, "PRAGMA application_id=1234"); }, "application id 1234"},
        {"link to another database",
         [&] {
             Exec(other, "CREATE TABLE users(name TEXT)");
             std::filesystem::create_symlink(other, db);
         },
         "symbolic link"},
        {"dangling link", [&] { std::filesystem::create_symlink(dir / "elsewhere.sqlite", db); }, "symbolic link"},
        {"fifo", [&] { ASSERT_EQ(mkfifo(db.c_str(), 0644), 0); }, "not a regular file"},
        {"linked log", [&] {
             { PrefsStore ours(db); ours.SetInt("Rank", 1); }
             std::filesystem::path wal = db;
             std::filesystem::create_symlink(dir / "elsewhere-wal", wal += "-wal");
         }, "symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : std::filesystem::directory_iterator(db.parent_path())) std::filesystem::remove(e.path());
        std::filesystem::remove(other);
        c.make();
        const bool regular = std::filesystem::is_regular_file(std::filesystem::symlink_status(db));
        const std::string before = regular ? ReadFile(db) : "";
        const std::string otherBefore = std::filesystem::exists(other) ? ReadFile(other) : "";
        {
            LogCapture log;
            PrefsStore store(db);
            EXPECT_FALSE(store.ok());
            EXPECT_THAT(store.problem(), ::testing::HasSubstr(c.says));
            EXPECT_TRUE(log.Contains(LogLevel::Error, "left untouched"));
            store.SetInt("Rank", 3);  // played in memory
            EXPECT_EQ(store.GetInt("Rank"), 3);
        }
        if (regular) EXPECT_TRUE(ReadFile(db) == before) << "the database was changed";
        if (!otherBefore.empty()) EXPECT_TRUE(ReadFile(other) == otherBefore) << "the link's target was changed";
        EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere.sqlite"));
        EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere-wal"));
        EXPECT_THAT(Asides(db), IsEmpty());
    }
}

// A store that could not reach its file tries again, but never replaces a
// save that has appeared there since (a folder mounted late) with the few
// values it holds.
TEST_F(PrefsTest, ARetryNeverReplacesASaveItNeverRead) {
    WriteFile(dir / "late", "x");  // a file where the folder should be
    const auto file = dir / "late/prefs.sqlite";
    PrefsStore early(file);
    ASSERT_FALSE(early.ok());
    std::filesystem::remove(dir / "late");
    {
        PrefsStore mounted(file);
        mounted.SetInt("LM_CurrentLevel", 40);
    }
    early.SetInt("LM_CurrentLevel", 1);
    EXPECT_FALSE(early.ok());
    EXPECT_EQ(PrefsStore(file).GetInt("LM_CurrentLevel"), 40);
    // With nothing there, the retry saves.
    TempDir other;
    WriteFile(other / "late", "x");
    PrefsStore fresh(other / "late/prefs.sqlite");
    std::filesystem::remove(other / "late");
    fresh.SetInt("Rank", 3);
    EXPECT_TRUE(fresh.ok());
    EXPECT_EQ(PrefsStore(other / "late/prefs.sqlite").GetInt("Rank"), 3);
}

// The game's stores carry its mark, including one made before the mark.
TEST_F(PrefsTest, StoresCarryTheGamesApplicationId) {
    auto id = [](const std::filesystem::path& f) {
        sqlite3* raw = nullptr;
        sqlite3_open(f.c_str(), &raw);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(raw, "PRAGMA application_id", -1, &s, nullptr);
        const int v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        sqlite3_close(raw);
        return v;
    };
    { PrefsStore store(db); }
    EXPECT_EQ(id(db), PrefsStore::kApplicationId);
    const auto old = dir / "old.sqlite";
    Exec(old, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, fval REAL, "
              "sval TEXT) WITHOUT ROWID; INSERT INTO prefs VALUES('Rank', 0, 7, 0, '')");
    PrefsStore store(old);
    EXPECT_TRUE(store.ok());
    EXPECT_EQ(store.GetInt("Rank"), 7);
    EXPECT_EQ(id(old), PrefsStore::kApplicationId);
}

// Thousands of writes in one run keep the write-ahead log small.
TEST_F(PrefsTest, TheWriteAheadLogStaysSmall) {
    PrefsStore store(db);
    for (int i = 0; i < 3000; ++i) store.SetString("key" + std::to_string(i % 50), std::string(1000, 'a' + i % 26));
    std::filesystem::path wal = db;
    wal += "-wal";
    EXPECT_LT(std::filesystem::file_size(wal), 400u * 1024u);  // 4 MB and more before the bound
}

// Reading a save (`prefs list` while a game plays) writes nothing: a damaged
// file is not moved aside and a sound one is not changed.
TEST_F(PrefsTest, AReadOnlyStoreNeverWrites) {
    {
        PrefsStore store(db);
        store.SetInt("Rank", 5);
    }
    const std::string before = ReadFile(db);
    {
        PrefsStore reader(db, PrefsAccess::ReadOnly);
        EXPECT_TRUE(reader.ok());
        EXPECT_EQ(reader.GetInt("Rank"), 5);
        reader.SetInt("Rank", 6);
    }
    EXPECT_TRUE(ReadFile(db) == before);
    MakeGarbage(db);
    const std::string garbage = ReadFile(db);
    PrefsStore reader(db, PrefsAccess::ReadOnly);
    EXPECT_FALSE(reader.ok());
    EXPECT_TRUE(ReadFile(db) == garbage);
    EXPECT_THAT(Asides(db), IsEmpty());
}

}  // namespace
}  // namespace engine
