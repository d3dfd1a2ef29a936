#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
void MakeForeign(const std::filesystem::path& f) {
    Exec(f, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', x'00')");
}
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
                                           BadFileCase{"foreign", MakeForeign, true},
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
    PlayerPrefs::SetInt("LM_CurrentLevel", 9);  // room again: still in memory, the file stays as it was
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrencyKey"), 150);
    EXPECT_FALSE(PlayerPrefs::SaveProblem().empty());
    PlayerPrefs::Close();
    EXPECT_EQ(IntegrityCheck(db), "ok");
    PrefsStore file(db);
    EXPECT_TRUE(file.ok());
    EXPECT_EQ(file.GetInt("TotalCurrencyKey"), 100);
    EXPECT_EQ(file.GetString("NamePlayer"), "Ada");
    EXPECT_FALSE(file.HasKey("Rank"));
    EXPECT_FALSE(file.HasKey("LM_CurrentLevel"));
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
