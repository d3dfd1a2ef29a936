#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace engine {

enum class ProgressionStatus { Undefined, Start, Complete, Fail };
enum class AdAction { Show, RewardReceived };
enum class AdType { RewardedVideo };

std::string_view ToString(ProgressionStatus status);
std::string_view ToString(AdAction action);
std::string_view ToString(AdType type);

// The analytics SDK. Initialize may be called more than once (several
// services start it); only the first call counts.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void Initialize() = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& id) = 0;
    virtual void DesignEvent(const std::string& id) = 0;
    virtual void AdEvent(AdAction action, AdType adType, const std::string& network, const std::string& placement) = 0;
};

// Test double: every call in order as text, e.g. "Initialize()",
// "ProgressionEvent(Start, 3)", "DesignEvent(Rewarded:Displayed:x)",
// "AdEvent(Show, RewardedVideo, network, placement)".
class RecordingAnalytics : public Analytics {
public:
    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, const std::string& id) override;
    void DesignEvent(const std::string& id) override;
    void AdEvent(AdAction action, AdType adType, const std::string& network, const std::string& placement) override;

    std::vector<std::string> calls;
};

// Desktop analytics: one compact JSON object per event, appended as a line to
// a file ("analytics.jsonl" in the data folder unless given), flushed per
// line so a crash loses nothing already sent. Each object has "seq" (1, 2, ...
// within one run), "time" (Unix milliseconds), "type" ("initialize",
// "progression", "design" or "ad") and the event's fields.
// The file rotates as game.log does (Log::Rotation, 1 MB and three old files
// by default), between whole lines: once the next line would take it past
// the limit, "analytics.jsonl" becomes "analytics.1.jsonl", the older ones
// move up and the oldest beyond `keep` is deleted. A line longer than the
// limit goes whole into a file of its own.
class FileAnalytics : public Analytics {
public:
    // The file is chosen at the first event, so the data folder may be set
    // after construction.
    FileAnalytics() = default;
    explicit FileAnalytics(std::filesystem::path file, Log::Rotation rotation = {});
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, const std::string& id) override;
    void DesignEvent(const std::string& id) override;
    void AdEvent(AdAction action, AdType adType, const std::string& network, const std::string& placement) override;

private:
    void Append(std::string_view type, std::vector<std::pair<std::string_view, std::string_view>> fields);
    void Open();
    void Rotate();

    std::filesystem::path file_;
    Log::Rotation rotation_;
    std::FILE* out_ = nullptr;
    std::uintmax_t size_ = 0;  // bytes in the open file
    bool failed_ = false;
    bool initialized_ = false;
    std::int64_t seq_ = 0;
};

}  // namespace engine
