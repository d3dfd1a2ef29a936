/*
 * Drives the logger through real files in temporary folders and through captured standard error,
 * then compares the exact text that came out. The log file and the console settings belong to the
 * process and not to a test, so a test that changes the console level or switch puts it back, and
 * most tests close their file before the final comparison. File checks drop the time stamps first,
 * which leaves tags and text to compare exactly. LogCapture objects give a third view, used for
 * nesting and for the errors reported when a file is refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/log_capture.h"
#include "temp_dir.h"

#include <sys/stat.h>

#include <regex>

namespace engine {
namespace {
namespace fs = std::filesystem;

// The file's lines without their time stamps ("2026-12-24 18:03:10.123 ").
std::string WithoutTimes(const std::string& text) {
    // The multiline flag lets ^ match at each line start; without it only the first line would
    // lose its stamp.
    static const std::regex stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )", std::regex::multiline);
    return std::regex_replace(text, stamp, "");
}

TEST(LogTest, FileGetsTimedTaggedLinesAndIsAppendedTo) {
    TempDir dir;
    const auto file = dir / "logs/game.log";  // the folder is created
    ASSERT_TRUE(Log::SetFile(file));
    Log::Info("a");
    Log::Warning("b");
    Log::Error("c");
    const std::string first = ReadFile(file);  // flushed per line, before closing
    // regex_match must cover the whole text, so a fourth line, a missing stamp or a missing final
    // line break fails here.
    EXPECT_TRUE(std::regex_match(first, std::regex(R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[[a-z]+\] [a-c]\n){3})")))
        << first;
    EXPECT_EQ(WithoutTimes(first), "[info] a\n[warning] b\n[error] c\n");

    ASSERT_TRUE(Log::SetFile(file));  // a later run adds to the same file
    Log::Info("d");
    Log::CloseFile();
    Log::Info("not in the file");
    EXPECT_EQ(WithoutTimes(ReadFile(file)), "[info] a\n[warning] b\n[error] c\n[info] d\n");
}

TEST(LogTest, EveryLineOfAMessageCarriesItsTag) {
    TempDir dir;
    ASSERT_TRUE(Log::SetFile(dir / "game.log"));
    ::testing::internal::CaptureStderr();
    // Four lines are expected: the \r before a break is dropped, the empty line keeps its tag, and
    // the final break starts no fifth line.
    Log::Error("first\nsecond\r\n\nlast\n");
    const std::string console = ::testing::internal::GetCapturedStderr();
    Log::CloseFile();
    const std::string expected = "[error] first\n[error] second\n[error] \n[error] last\n";
    EXPECT_EQ(WithoutTimes(ReadFile(dir / "game.log")), expected);
    EXPECT_EQ(console, expected);
}

TEST(LogTest, FileRotatesAndKeepsAFewOldOnes) {
    TempDir dir;
    ASSERT_TRUE(Log::SetFile(dir / "game.log", {.maxBytes = 2000, .keep = 2}));
    // Each line takes 78 to 80 bytes (24 of stamp, 7 of tag, 6 to 8 of text, 40 dots, the break),
    // so 200 lines make nearly 16 kB. At 2000 bytes a file that fills about eight, enough to force
    // the oldest out.
    for (int i = 0; i < 200; ++i) Log::Info("line " + std::to_string(i) + std::string(40, '.'));
    Log::CloseFile();
    for (const char* name : {"game.log", "game.1.log", "game.2.log"}) {
        ASSERT_TRUE(fs::exists(dir / name)) << name;
        EXPECT_LE(fs::file_size(dir / name), 2000u) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "game.3.log"));
    EXPECT_THAT(ReadFile(dir / "game.log"), ::testing::HasSubstr("line 199."));
}

TEST(LogTest, UnopenableFileIsReported) {
    TempDir dir;
    WriteFile(dir / "plain", "x");
    LogCapture log;
    // "plain" is a regular file, so no folder of that name can hold the log.
    EXPECT_FALSE(Log::SetFile(dir / "plain/game.log"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "plain/game.log"));
}

TEST(LogTest, StandardErrorShowsWarningsAndErrorsUnlessVerboseAndCanBeSwitchedOff) {
    ::testing::internal::CaptureStderr();
    Log::Info("quiet by default");
    Log::Warning("shown");
    Log::SetStderr(false);
    Log::Error("hidden");
    Log::SetStderr(true);
    Log::SetStderrLevel(LogLevel::Info);
    Log::Info("verbose");
    // Back to the level the test started from, since it would otherwise carry over to later tests
    // in this process.
    Log::SetStderrLevel(LogLevel::Warning);
    Log::Info("quiet again");
    Log::Error("error");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] shown\n[info] verbose\n[error] error\n");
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
        // Clearing the inner capture leaves the outer one whole: it still has four lines below.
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

namespace engine {
namespace {

// A link or a FIFO at the log's name: refused (never appended through, never
// blocking the start), with the reason.
TEST(LogTest, ALinkOrFifoAtTheLogsNameIsRefused) {
    TempDir dir;
    WriteFile(dir / "outside", "secret");
    fs::create_symlink(dir / "outside", dir / "game.log");
    // Opening a FIFO for writing normally waits for a reader, so a logger that did so would hang
    // this test.
    ASSERT_EQ(mkfifo((dir / "fifo.log").c_str(), 0644), 0);
    LogCapture log;
    EXPECT_FALSE(Log::SetFile(dir / "game.log"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "symbolic link"));
    EXPECT_FALSE(Log::SetFile(dir / "fifo.log"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a regular file"));
    Log::Info("nowhere");
    EXPECT_EQ(ReadFile(dir / "outside"), "secret");
}

// A run killed in the middle of writing a line leaves part of it; the next
// run cuts it away rather than joining its first line to it.
TEST(LogTest, ALineCutShortByAKillIsRemovedBeforeTheNextRunWrites) {
    TempDir dir;
    WriteFile(dir / "game.log", "2027-01-02 22:54:03.301 [info] whole\n2027-01-0");
    ASSERT_TRUE(Log::SetFile(dir / "game.log"));
    Log::Info("next run");
    Log::CloseFile();
    EXPECT_EQ(WithoutTimes(ReadFile(dir / "game.log")), "[info] whole\n[info] next run\n");
    // With no line break anywhere the whole content counts as a cut line, so the file ends up
    // empty.
    WriteFile(dir / "cut.log", "no line break at all");
    ASSERT_TRUE(Log::SetFile(dir / "cut.log"));
    Log::CloseFile();
    EXPECT_EQ(ReadFile(dir / "cut.log"), "");
}

// Outside text cannot drive the terminal or forge a line: control
// characters reach the console and the file escaped; Escape also turns line
// breaks into text. Private lines stay off the console.
TEST(LogTest, ControlCharactersAreEscapedAndPrivateLinesStayOffTheConsole) {
    TempDir dir;
    ASSERT_TRUE(Log::SetFile(dir / "game.log"));
    ::testing::internal::CaptureStderr();
    Log::Error("geo: \x1b[2J\x07" "city\xc2\x9b" "1m");
    Log::Error("answer " + Log::Escape("{\"city\":\"x\"}\n[error] forged\r\tend"));
    // Error level would normally reach the console, so its absence there is due to Private alone;
    // the file still gets the line.
    Log::Private(LogLevel::Error, "Received : {\"query\":\"203.0.113.9\",\"lat\":48.85}");
    const std::string console = ::testing::internal::GetCapturedStderr();
    Log::CloseFile();
    const std::string expected = "[error] geo: \\x1b[2J\\x07city\\u009b1m\n"
                                 "[error] answer {\"city\":\"x\"}\\n[error] forged\\r\\tend\n";
    EXPECT_EQ(console, expected);
    EXPECT_EQ(WithoutTimes(ReadFile(dir / "game.log")),
              expected + "[error] Received : {\"query\":\"203.0.113.9\",\"lat\":48.85}\n");
}

}  // namespace
}  // namespace engine
