/*
 * Registers itself with the log for its whole lifetime and stores each message it is handed, for
 * later substring searches.
 */
#include "platform/log_capture.h"

#include <algorithm>

namespace engine {

LogCapture::LogCapture() { Log::Attach(this); }
LogCapture::~LogCapture() { Log::Detach(this); }

void LogCapture::Record(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

// Counts matching messages, not occurrences: "a a" counts once for "a". An empty text matches
// every message.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.text.find(text) != std::string::npos;
    }));
}

}  // namespace engine
