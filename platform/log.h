#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace engine {

// Debug: normal events traced for a developer (the file only, unless
// verbose); Info: the run's own notes; Warning and Error: what a player or
// designer should act on, also on standard error.
enum class LogLevel { Debug, Info, Warning, Error };

// "debug", "info", "warning" or "error": the tag written in front of every line.
std::string_view ToString(LogLevel level);

class LogCapture;

// The game's one log. Every line goes to standard error (warnings and errors
// only, unless made verbose or switched off), to the log file once one is set,
// and to every live LogCapture. A message with line breaks becomes one tagged
// line per line, so a reader of the file never meets an untagged line.
// Callable from any thread; lines never interleave.
class Log {
public:
    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // To the file and the captures only, never the console: what must not
    // reach a shared terminal (the player's address and position).
    static void Private(LogLevel level, std::string_view message);

    // Text from outside the game (a web answer, an address, a saved value)
    // made safe for one log line: control characters and line breaks become
    // "\n", "\x1b"... so that they neither drive the terminal nor forge a
    // line. Every line is also cleared of control characters when written.
    static std::string Escape(std::string_view outside);

    // Standard error is on by default; tools and tests may silence it.
    static void SetStderr(bool enabled);
    // The lowest level shown on standard error (Warning by default; Debug
    // for --verbose). The file and the captures always get every level.
    static void SetStderrLevel(LogLevel lowest);

    // How the file rotates: once it would pass `maxBytes`, it becomes
    // "<stem>.1<ext>" (the older ones move up) and at most `keep` old files
    // stay.
    struct Rotation {
        std::size_t maxBytes = 1024 * 1024;
        std::size_t keep = 3;
    };
    // Appends to `file` from now on (creating its folder), each line with the
    // local time, written whole as it comes so that a crash loses nothing
    // already logged. The file is never reached through a link and must be a
    // regular file. False if it cannot be opened; the previous file, if any,
    // is closed either way.
    static bool SetFile(const std::filesystem::path& file, Rotation rotation);
    static bool SetFile(const std::filesystem::path& file) { return SetFile(file, Rotation{}); }
    static void CloseFile();

private:
    friend class LogCapture;
    static void WriteLines(LogLevel level, std::string_view message, bool mayShow);
    static void Attach(LogCapture* capture);
    static void Detach(LogCapture* capture);
};

}  // namespace engine
