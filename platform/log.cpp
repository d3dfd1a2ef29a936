/*
 * Splits log messages into lines, makes control characters visible and sends the lines to stderr
 * and to a size-rotated file, while attached captures receive the whole message. Every message
 * goes through WriteLines, which holds the mutex of the one shared LogState for the whole
 * delivery. That mutex is not recursive, so nothing called under it, a capture's Record included,
 * may log. SetFile builds the file sink outside the lock and installs it only once it has opened.
 */
#include "platform/log.h"

#include <fcntl.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/data_folder.h"
#include "platform/log_capture.h"

namespace engine {
namespace {

// The rotating log file, opened without following links: "game.log" grows to
// maxBytes, then becomes "game.1.log" (older ones move up, `keep` stay).
// Each line is one write(2) on an O_APPEND file, so a kill never cuts one.
class LogFileSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    // Throws when the file cannot be opened, so a sink under construction never reaches the
    // logger; SetFile catches this.
    LogFileSink(std::filesystem::path file, Log::Rotation rotation) : file_(std::move(file)), rotation_(rotation) {
        std::string error;
        if (!Open(error)) throw spdlog::spdlog_ex(error);
    }
    ~LogFileSink() override {
        if (fd_ >= 0) ::close(fd_);
    }

protected:
    // The base class has a null mutex and does no locking; calls are serialised by the LogState
    // mutex held in WriteLines.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        // Checked before writing so that a line is never split over two files. With maxBytes 100
        // and 90 bytes used, a 20-byte line rotates first, while a 10-byte line still fits. An
        // empty file is never rotated, so a line longer than the limit gets written whole.
        if (size_ > 0 && size_ + line.size() > rotation_.maxBytes) Rotate();
        if (fd_ < 0) return;
        const ssize_t n = ::write(fd_, line.data(), line.size());
        if (n > 0) size_ += static_cast<std::size_t>(n);  // a full disk loses the line, never the game
    }
    // Nothing to do: write(2) hands each line straight to the system and the sink keeps no buffer.
    void flush_() override {}

private:
    bool Open(std::string& error) {
        fd_ = DataFolder::OpenFile(file_, O_RDWR | O_APPEND | O_CREAT, error);
        if (fd_ < 0) {
            error = file_.string() + ": " + error;
            return false;
        }
        DataFolder::TrimCutLine(fd_);
        // Measured after TrimCutLine so that any change of length is counted. Content from an
        // earlier run counts towards the limit too.
        const off_t end = ::lseek(fd_, 0, SEEK_END);
        size_ = end > 0 ? static_cast<std::size_t>(end) : 0;
        return true;
    }
    // Zero is the live file: for "logs/game.log", 0 gives that path and 2 gives "logs/game.2.log".
    std::filesystem::path Numbered(std::size_t n) const {
        if (n == 0) return file_;
        return file_.parent_path() / (file_.stem().string() + "." + std::to_string(n) + file_.extension().string());
    }
    // Oldest first, so a kill between two renames loses no line.
    void Rotate() {
        ::close(fd_);
        fd_ = -1;
        // With keep = 3 this renames 2 to 3, 1 to 2, then the live file to 1. Each rename replaces
        // its target, which is how the oldest file disappears; a number that does not exist yet
        // just fails to rename.
        for (std::size_t n = rotation_.keep; n >= 1; --n) ::rename(Numbered(n - 1).c_str(), Numbered(n).c_str());
        // With nothing to keep, the loop moved no file, and Open would otherwise continue the full
        // one.
        if (rotation_.keep == 0) ::unlink(file_.c_str());
        std::string error;
        // The error cannot go through Log here, since WriteLines already holds the mutex. On
        // failure fd_ is negative and sink_it_ drops the line.
        Open(error);
    }

    std::filesystem::path file_;
    Log::Rotation rotation_;
    int fd_ = -1;
    std::size_t size_ = 0;
};

// The parameter must be unsigned: as signed char, UTF-8 bytes from 0x80 up would be negative and
// pass for control characters.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Control characters of a line (all but the tab), and the two-byte UTF-8
// forms of C1 controls, as visible escapes.
std::string CleanLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const bool c1 = c == 0xc2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(line[i + 1]) <= 0x9f;
        if (c1) {
            out += fmt::format("\\u{:04x}", static_cast<unsigned char>(line[++i]));
        } else if (IsControl(c) && c != '\t') {
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += line[i];
        }
    }
    return out;
}

// A quick test that spares ordinary lines a copy. It may say yes needlessly: any 0xc2 counts, so a
// line with c2 a9 goes through CleanLine and comes out unchanged.
bool NeedsCleaning(std::string_view line) {
    for (const char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        if ((IsControl(c) && c != '\t') || c == 0xc2) return true;
    }
    return false;
}

// The mutex guards the other fields. A null file means no file logging. The captures are not owned
// and must stay alive until detached.
struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    LogLevel stderrLevel = LogLevel::Warning;
    std::shared_ptr<spdlog::logger> file;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum SpdlogLevel(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::err;
}

// Calls `each` with every line of `message`; a trailing line break adds no
// empty line, and "\r\n" counts as one break.
template <typename F>
void ForEachLine(std::string_view message, F&& each) {
    // "a\r\nb\n" yields "a" and "b"; an empty message still yields one empty line.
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
    // The 4 extra bytes are the brackets, the space and the line break.
    out.reserve(tag.size() + line.size() + 4);
    out.append("[").append(tag).append("] ").append(line).append("\n");
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Debug(std::string_view message) { Write(LogLevel::Debug, message); }
void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

// mayShow = false keeps the message off stderr only; the file and the captures still get it.
void Log::WriteLines(LogLevel level, std::string_view message, bool mayShow) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const std::string_view tag = ToString(level);
    // Needs the LogLevel values to rise with severity.
    const bool console = mayShow && s.toStderr && level >= s.stderrLevel;
    ForEachLine(message, [&](std::string_view raw) {
        // An empty result can stand for "use the raw line" because a line that needs cleaning is
        // never empty, nor is its cleaned form.
        const std::string cleaned = NeedsCleaning(raw) ? CleanLine(raw) : std::string();
        const std::string_view line = cleaned.empty() ? raw : std::string_view(cleaned);
        if (console) WriteStderr(tag, line);
        if (s.file) s.file->log(SpdlogLevel(level), line);
    });
    // Captures get the original text once per message, neither split nor cleaned.
    for (LogCapture* capture : s.captures) capture->Record(level, message);
}

void Log::Write(LogLevel level, std::string_view message) { WriteLines(level, message, true); }

void Log::Private(LogLevel level, std::string_view message) { WriteLines(level, message, false); }

// Puts text on a single line: breaks and tabs are replaced here first, because CleanLine would
// keep a tab and show a line break as \x0a.
std::string Log::Escape(std::string_view outside) {
    std::string out;
    out.reserve(outside.size());
    for (const char ch : outside) {
        switch (ch) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += ch;
        }
    }
    return NeedsCleaning(out) ? CleanLine(out) : out;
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

// The previous file is closed first, so after a failure there is no log file at all. The lock is
// not held while opening, since the Error call below takes it.
bool Log::SetFile(const std::filesystem::path& file, Rotation rotation) {
    CloseFile();
    std::error_code ec;
    // A failure to create the folder is not reported here; it shows up when the sink cannot open
    // the file.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::shared_ptr<spdlog::logger> logger;
    try {
        rotation.maxBytes = std::max<std::size_t>(rotation.maxBytes, 1);
        auto sink = std::make_shared<LogFileSink>(file, rotation);
        logger = std::make_shared<spdlog::logger>("game", std::move(sink));
    } catch (const spdlog::spdlog_ex& e) {
        Error(std::string("Cannot open log file ") + e.what());
        return false;
    }
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    // A new spdlog logger starts at info and would drop Debug lines.
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::trace);
    // A full disk must not stop the game: a line that cannot be written is lost.
    logger->set_error_handler([](const std::string&) {});
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file = std::move(logger);
    return true;
}

// Releases the logger and with it the sink, whose destructor closes the descriptor.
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

// Removes the capture even if it was attached more than once. Because delivery holds the same
// lock, no Record call from WriteLines is still running on it when this returns.
void Log::Detach(LogCapture* capture) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, capture);
}

}  // namespace engine
