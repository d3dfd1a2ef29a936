#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <optional>
#include <string>

#include "platform/data_folder.h"
#include "platform/log_capture.h"
#include "read_only.h"
#include "temp_dir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { DataFolder::SetPath(folder); }
    TempDir dir;
    // Built from dir, so it must stay declared after it.
    std::filesystem::path folder = dir / "data";  // created by the first write
};

TEST_F(DataFolderTest, WriteReadAndDeleteWithOrWithoutLeadingSlash) {
    LogCapture log;
    EXPECT_FALSE(DataFolder::Exists("/Timer.txt"));
    EXPECT_EQ(DataFolder::Read("/Timer.txt"), std::nullopt);
    EXPECT_FALSE(DataFolder::Delete("/Timer.txt"));

    ASSERT_TRUE(DataFolder::Write("/Timer.txt", "{\"seconds\":600}"));
    EXPECT_EQ(ReadFile(folder / "Timer.txt"), "{\"seconds\":600}");
    EXPECT_TRUE(DataFolder::Exists("Timer.txt"));
    EXPECT_EQ(DataFolder::Read("Timer.txt"), "{\"seconds\":600}");

    // A shorter rewrite replaces everything; binary content is kept as is.
    const std::string binary("a\0\xff", 3);
    ASSERT_TRUE(DataFolder::Write("Timer.txt", binary));
    EXPECT_EQ(DataFolder::Read("/Timer.txt"), binary);
    // An empty file is a stored value: Read gives an empty string for it, while a missing file
    // gives nullopt.
    ASSERT_TRUE(DataFolder::Write("Timer.txt", ""));
    EXPECT_EQ(DataFolder::Read("Timer.txt"), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "Timer.txt.tmp"));

    ASSERT_TRUE(DataFolder::Write("shop/SKIN", "{}"));  // subfolders are created
    EXPECT_EQ(DataFolder::Read("/shop/SKIN"), "{}");

    EXPECT_TRUE(DataFolder::Delete("/Timer.txt"));
    EXPECT_FALSE(DataFolder::Exists("Timer.txt"));
    EXPECT_THAT(log.lines(), ::testing::IsEmpty());  // missing files are normal, not errors
}

TEST_F(DataFolderTest, NamesLeavingTheFolderAreRefused) {
    ASSERT_TRUE(DataFolder::Write("inside", "x"));
    // A real file outside the folder, so a name that got out would find something to read,
    // overwrite or delete.
    WriteFile(dir / "outside", "secret");
    for (const char* name : {"", "/", "..", "../outside", "/../outside", "a/../../outside", "//etc/passwd", "a/",
                             "./inside"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(DataFolder::Write(name, "overwritten"));
        EXPECT_EQ(DataFolder::Read(name), std::nullopt);
        EXPECT_FALSE(DataFolder::Exists(name));
        EXPECT_FALSE(DataFolder::Delete(name));
        // One refusal for each of the four calls; the log is created inside the loop, so counts do
        // not add up across names.
        EXPECT_EQ(log.Count("refused"), 4);
    }
    EXPECT_EQ(ReadFile(dir / "outside"), "secret");
    EXPECT_EQ(DataFolder::Read("inside"), "x");
}

// A write that fails (here a full disk) keeps the old file whole, is
// reported at once (the player's notice reads WriteProblem) and is written at
// the next chance: the next write of any file, or a retry at a scene load.
TEST_F(DataFolderTest, AFailedWriteKeepsTheOldFileAndIsWrittenAtTheNextChance) {
    ASSERT_TRUE(DataFolder::Write("SKIN", "old"));
    {
        FullDisk full;
        ASSERT_TRUE(full.active());
        LogCapture log;
        EXPECT_FALSE(DataFolder::Write("SKIN", "new"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "SKIN"));
        EXPECT_THAT(DataFolder::WriteProblem(), ::testing::HasSubstr("SKIN"));
        EXPECT_EQ(ReadFile(folder / "SKIN"), "old");
        EXPECT_EQ(DataFolder::Read("SKIN"), "new");  // the game reads back what it wrote
        EXPECT_FALSE(DataFolder::RetryPending());
    }
    EXPECT_EQ(ReadFile(folder / "SKIN"), "old");
    ASSERT_TRUE(DataFolder::Write("PUPITRE", "p"));  // the next write takes the failed one along
    EXPECT_EQ(ReadFile(folder / "SKIN"), "new");
    EXPECT_EQ(DataFolder::WriteProblem(), "");

    {
        FullDisk full;
        DataFolder::Write("PUPITRE", "q");
    }
    EXPECT_TRUE(DataFolder::RetryPending());  // as at a scene load
    EXPECT_EQ(ReadFile(folder / "PUPITRE"), "q");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << "no temporary left";

    WriteFile(dir / "plain", "x");
    DataFolder::SetPath(dir / "plain/data");  // the folder cannot be created
    EXPECT_FALSE(DataFolder::Write("SKIN", "new"));
}

// Without a folder set, nothing is written anywhere (it once fell back to
// "data" in the working directory, where tests left files behind).
TEST(DataFolderUnsetTest, NothingIsWrittenWithoutAFolder) {
    TempDir here;
    const fs::path before = fs::current_path();
    fs::current_path(here.path());
    DataFolder::ClearPath();
    LogCapture log;
    EXPECT_FALSE(DataFolder::Write("SKIN", "x"));
    EXPECT_FALSE(DataFolder::Delete("SKIN"));
    EXPECT_EQ(DataFolder::Read("SKIN"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no folder is set"));
    EXPECT_TRUE(fs::is_empty(here.path()));
    fs::current_path(before);
}

// A link or a FIFO planted in the data folder is never written through, read
// from or replaced; a message says why.
TEST_F(DataFolderTest, LinksAndOtherEntriesThanFilesAreRefused) {
    ASSERT_TRUE(DataFolder::Write("inside", "x"));
    WriteFile(dir / "outside", "secret");
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"link", [&](const fs::path& p) { fs::create_symlink(dir / "outside", p); }, "symbolic link"},
        {"dangling", [&](const fs::path& p) { fs::create_symlink(dir / "missing", p); }, "symbolic link"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Timer-") + c.name;
        c.make(folder / name);
        LogCapture log;
        EXPECT_EQ(DataFolder::Read(name), std::nullopt);
        EXPECT_FALSE(DataFolder::Exists(name));
        EXPECT_FALSE(DataFolder::Write(name, "overwritten"));
        EXPECT_FALSE(DataFolder::Delete(name));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.says));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / name)) || fs::exists(folder / name));
    }
    // The old fixed temporary names are nothing to the game now: a link
    // there is left alone, and the file is written beside it.
    fs::create_symlink(dir / "outside", folder / "SKIN.tmp");
    ASSERT_TRUE(DataFolder::Write("SKIN", "{}"));
    EXPECT_EQ(ReadFile(dir / "outside"), "secret");
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_EQ(DataFolder::Read("SKIN"), "{}");
}

// Copies writing the same file side by side each use a temporary file of
// their own: no write is lost to another's rename.
TEST_F(DataFolderTest, WritersSideBySideNeverShareATemporaryFile) {
    ASSERT_TRUE(DataFolder::Write("SKIN", "{}"));
    std::vector<pid_t> children;
    for (int c = 0; c < 4; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failed = 0;
            for (int i = 0; i < 150; ++i) failed += DataFolder::Write("SKIN", "{\"n\":" + std::to_string(i) + "}") ? 0 : 1;
            _exit(failed > 0 ? 1 : 0);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    EXPECT_THAT(*DataFolder::Read("SKIN"), ::testing::MatchesRegex(R"(\{"n":[0-9]+\})"));
}

TEST(DataFolderLockTest, OneHolderAtATimeAndStaleTemporariesAreCleared) {
    TempDir dir;
    WriteFile(dir / "SKIN.4242-7.tmp", "left by a killed run");
    WriteFile(dir / "notes.tmp", "the player's own");
    {
        DataFolderLock first(dir.path());
        ASSERT_EQ(first.state(), DataFolderLock::State::Held) << first.problem();
        DataFolderLock second(dir.path());
        EXPECT_EQ(second.state(), DataFolderLock::State::InUse);
        EXPECT_THAT(second.problem(), ::testing::HasSubstr("in use by another running copy of the game"));
        DataFolder::RemoveStaleTemporaries(dir.path());
    }
    EXPECT_FALSE(fs::exists(dir / "SKIN.4242-7.tmp"));
    EXPECT_TRUE(fs::exists(dir / "notes.tmp"));
    DataFolderLock again(dir.path());  // released with its holder
    EXPECT_EQ(again.state(), DataFolderLock::State::Held);

    TempDir linked;
    fs::create_symlink(dir / "elsewhere", linked / DataFolderLock::kName);
    DataFolderLock refused(linked.path());
    EXPECT_EQ(refused.state(), DataFolderLock::State::Unavailable);
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}

TEST(DataFolderPathTest, DefaultFollowsTheBaseDirectoryRules) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/ada", "/xdg/data/quizstudio"},
        {nullptr, "/home/ada", "/home/ada/.local/share/quizstudio"},
        {"relative/data", "/home/ada", "/home/ada/.local/share/quizstudio"},
        {"", "/home/ada", "/home/ada/.local/share/quizstudio"},
    };
    const char* savedXdg = getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv; savedXdg is afterwards only
    // tested for null, which tells unset from empty.
    const std::string xdgBackup = savedXdg ? savedXdg : "";
    const std::string homeBackup = getenv("HOME") ? getenv("HOME") : "";
    for (const Case& c : cases) {
        if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
        else unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        // Only an absolute XDG_DATA_HOME is used; unset, relative and empty values all fall back
        // to .local/share under HOME.
        EXPECT_EQ(DataFolder::DefaultPath("quizstudio"), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    if (savedXdg) setenv("XDG_DATA_HOME", xdgBackup.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    setenv("HOME", homeBackup.c_str(), 1);

    DataFolder::SetPath("/some/folder");
    EXPECT_EQ(DataFolder::Path(), "/some/folder");
}

}  // namespace
}  // namespace engine
