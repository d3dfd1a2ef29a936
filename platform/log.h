#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error": the tag written in front of every line.
std::string_view ToString(LogLevel level);

class LogCapture;

// The game's one log. Every line goes to standard error (unless switched off),
// to the log file once one is set, and to every live LogCapture. Callable from
// any thread; lines never interleave.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Standard error is on by default; tools and tests may silence it.
    static void SetStderr(bool enabled);
    // Appends to `file` from now on (creating its folder), flushing every line
    // so that a crash loses nothing already logged. False if it cannot be
    // opened; the previous file, if any, is closed either way.
    static bool SetFile(const std::filesystem::path& file);
    static void CloseFile();

private:
    friend class LogCapture;
    static void Attach(LogCapture* capture);
    static void Detach(LogCapture* capture);
};

}  // namespace engine
