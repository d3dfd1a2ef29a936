#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace engine {

// Records every log line written while it is alive, so tests can check what
// was reported. Captures nest: each live capture sees every line written
// during its own lifetime. Lines still reach standard error and the log file.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    // Substring matches, so tests need not repeat a whole message.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    void Record(LogLevel level, std::string_view text);

    std::vector<Line> lines_;
};

}  // namespace engine
