/*
 * Exercises DataFolder against real files: names map to files below one folder, and a write goes
 * through a temporary file named after the target with .tmp added. DataFolder keeps its folder as
 * shared static state, so SetUp points it into a temporary directory before each fixture test. The
 * tests go from plain round trips to refused names, failed writes and the default folder taken
 * from the environment.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/data_folder.h"
#include "platform/log_capture.h"
#include "temp_dir.h"

namespace engine {
namespace {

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

TEST_F(DataFolderTest, WriteFailureIsReportedAndKeepsTheOldFile) {
    ASSERT_TRUE(DataFolder::Write("SKIN", "old"));
    std::filesystem::create_directory(folder / "SKIN.tmp");  // the temporary file cannot be made
    LogCapture log;
    EXPECT_FALSE(DataFolder::Write("SKIN", "new"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SKIN.tmp"));
    // The old content survives because the target is not touched when the temporary file cannot be
    // written.
    EXPECT_EQ(DataFolder::Read("SKIN"), "old");

    WriteFile(dir / "plain", "x");
    DataFolder::SetPath(dir / "plain/data");  // the folder cannot be created
    EXPECT_FALSE(DataFolder::Write("SKIN", "new"));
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
