#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/log_capture.h"
#include "temp_dir.h"

namespace engine {
namespace {

TEST(LogTest, FileGetsTaggedLinesAndIsAppendedTo) {
    TempDir dir;
    const auto file = dir / "logs/game.log";  // the folder is created
    ASSERT_TRUE(Log::SetFile(file));
    Log::Info("a");
    Log::Warning("b");
    Log::Error("c");
    EXPECT_EQ(ReadFile(file), "[info] a\n[warning] b\n[error] c\n");  // flushed per line, before closing

    ASSERT_TRUE(Log::SetFile(file));  // a later run adds to the same file
    Log::Info("d");
    Log::CloseFile();
    Log::Info("not in the file");
    EXPECT_EQ(ReadFile(file), "[info] a\n[warning] b\n[error] c\n[info] d\n");
}

TEST(LogTest, UnopenableFileIsReported) {
    TempDir dir;
    WriteFile(dir / "plain", "x");
    LogCapture log;
    EXPECT_FALSE(Log::SetFile(dir / "plain/game.log"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "plain/game.log"));
}

TEST(LogTest, StandardErrorCanBeSwitchedOff) {
    ::testing::internal::CaptureStderr();
    Log::Warning("shown");
    Log::SetStderr(false);
    Log::Error("hidden");
    Log::SetStderr(true);
    Log::Info("shown again");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] shown\n[info] shown again\n");
}

TEST(LogTest, CapturesNestAndSeeOnlyTheirLifetime) {
    Log::Info("before any capture");
    LogCapture outer;
    Log::Error("first");
    {
        LogCapture inner;
        Log::Warning("second");
        Log::Warning("second again");
        EXPECT_EQ(inner.lines().size(), 2u);
        EXPECT_EQ(inner.Count("second"), 2);
        EXPECT_FALSE(inner.Contains("first"));
        inner.Clear();
        EXPECT_FALSE(inner.Contains("second"));
    }
    Log::Info("third");

    ASSERT_EQ(outer.lines().size(), 4u);
    EXPECT_EQ(outer.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(outer.lines()[0].text, "first");
    EXPECT_EQ(outer.lines()[3].level, LogLevel::Info);
    EXPECT_FALSE(outer.Contains("before"));
    EXPECT_TRUE(outer.Contains(LogLevel::Warning, "again"));
    EXPECT_FALSE(outer.Contains(LogLevel::Error, "again"));
    EXPECT_EQ(outer.Count("ir"), 2);  // substring match: "first", "third"
}

}  // namespace
}  // namespace engine
