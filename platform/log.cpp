/*
 * Sends each message to standard error, an optional rotating file and the attached captures. All
 * calls meet in Write, which holds one mutex while it splits the message into lines for the first
 * two outputs and passes it whole to the captures. The setters take the same mutex, so settings
 * never change in the middle of a message.
 */
#include "platform/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/log_capture.h"

namespace engine {
namespace {

// The mutex guards every other field. The capture pointers are not owned; each LogCapture removes
// itself in its destructor.
struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    LogLevel stderrLevel = LogLevel::Warning;
    std::shared_ptr<spdlog::logger> file;
    std::vector<LogCapture*> captures;
};

// Created on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum SpdlogLevel(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    // Reached only by a value outside the enumeration, which is then logged as an error.
    return spdlog::level::err;
}

// Calls `each` with every line of `message`; a trailing line break adds no
// empty line, and "\r\n" counts as one break.
template <typename F>
void ForEachLine(std::string_view message, F&& each) {
    // "a\r\nb\n" gives "a" and "b". An empty message still gives one empty line, because the
    // callback runs before the end test.
    while (true) {
        const size_t end = message.find('\n');
        std::string_view line = message.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        each(line);
        if (end == std::string_view::npos || end + 1 == message.size()) return;
        message.remove_prefix(end + 1);
    }
}

void WriteStderr(std::string_view tag, std::string_view line) {
    // One fwrite per line keeps lines whole when another process shares the
    // terminal.
    std::string out;
    // The 4 covers the opening bracket, the closing bracket with its space, and the line break.
    out.reserve(tag.size() + line.size() + 4);
    out.append("[").append(tag).append("] ").append(line).append("\n");
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

// The mutex is not recursive and stays locked throughout, so nothing called from here may log.
void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const std::string_view tag = ToString(level);
    const bool console = s.toStderr && level >= s.stderrLevel;
    ForEachLine(message, [&](std::string_view line) {
        if (console) WriteStderr(tag, line);
        if (s.file) s.file->log(SpdlogLevel(level), line);
    });
    // Captures receive every level, and a message with several lines as one record.
    for (LogCapture* capture : s.captures) capture->Record(level, message);
}

void Log::SetStderr(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

void Log::SetStderrLevel(LogLevel lowest) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = lowest;
}

// The mutex is taken only for the final swap: CloseFile and Error each lock it themselves and
// would deadlock if it were already held. With the old file closed first, a failure is reported to
// the remaining outputs.
bool Log::SetFile(const std::filesystem::path& file, Rotation rotation) {
    CloseFile();
    std::error_code ec;
    // The error code is not examined; a folder that cannot be created shows up when the sink fails
    // to open the file.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::shared_ptr<spdlog::logger> logger;
    try {
        // The single-threaded sink does no locking and relies on the mutex held in Write. A size
        // limit of 0 is raised to 1.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(
            file.string(), std::max<std::size_t>(rotation.maxBytes, 1), rotation.keep);
        logger = std::make_shared<spdlog::logger>("game", std::move(sink));
    } catch (const spdlog::spdlog_ex& e) {
        Error("Cannot open log file " + file.string() + ": " + e.what());
        return false;
    }
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    // The lowest threshold lets every level through to the file, and the next line flushes after
    // each one.
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::trace);
    // A full disk must not stop the game: a line that cannot be written is lost.
    logger->set_error_handler([](const std::string&) {});
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file = std::move(logger);
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.reset();
}

void Log::Attach(LogCapture* capture) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(capture);
}

void Log::Detach(LogCapture* capture) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, capture);
}

}  // namespace engine
