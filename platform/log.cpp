#include "platform/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/log_capture.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

void WriteLine(std::FILE* out, std::string_view tag, std::string_view message) {
    // One fwrite per line keeps lines whole when another process appends to
    // the same file.
    std::string line;
    line.reserve(tag.size() + message.size() + 4);
    line.append("[").append(tag).append("] ").append(message).append("\n");
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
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

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const std::string_view tag = ToString(level);
    if (s.toStderr) WriteLine(stderr, tag, message);
    if (s.file) WriteLine(s.file, tag, message);
    for (LogCapture* capture : s.captures) capture->Record(level, message);
}

void Log::SetStderr(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

bool Log::SetFile(const std::filesystem::path& file) {
    CloseFile();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::FILE* f = std::fopen(file.c_str(), "ae");  // "e": not inherited by launched programs
    if (!f) {
        const int err = errno;
        Error("Cannot open log file " + file.string() + ": " + std::generic_category().message(err));
        return false;
    }
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file = f;
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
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
