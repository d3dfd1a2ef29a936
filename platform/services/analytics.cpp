#include "platform/services/analytics.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/data_folder.h"
#include "platform/log.h"

namespace engine {

std::string_view ToString(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Undefined: return "Undefined";
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
    }
    return "?";
}

std::string_view ToString(AdAction action) {
    switch (action) {
    case AdAction::Show: return "Show";
    case AdAction::RewardReceived: return "RewardReceived";
    }
    return "?";
}

std::string_view ToString(AdType type) {
    switch (type) {
    case AdType::RewardedVideo: return "RewardedVideo";
    }
    return "?";
}

void RecordingAnalytics::Initialize() { calls.push_back("Initialize()"); }

void RecordingAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& id) {
    calls.push_back("ProgressionEvent(" + std::string(ToString(status)) + ", " + id + ")");
}

void RecordingAnalytics::DesignEvent(const std::string& id) { calls.push_back("DesignEvent(" + id + ")"); }

void RecordingAnalytics::AdEvent(AdAction action, AdType adType, const std::string& network,
                                 const std::string& placement) {
    calls.push_back("AdEvent(" + std::string(ToString(action)) + ", " + std::string(ToString(adType)) + ", " +
                    network + ", " + placement + ")");
}

FileAnalytics::FileAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

FileAnalytics::~FileAnalytics() {
    if (out_) std::fclose(out_);
}

void FileAnalytics::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    Append("initialize", {});
}

void FileAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& id) {
    Append("progression", {{"status", ToString(status)}, {"id", id}});
}

void FileAnalytics::DesignEvent(const std::string& id) { Append("design", {{"id", id}}); }

void FileAnalytics::AdEvent(AdAction action, AdType adType, const std::string& network,
                            const std::string& placement) {
    Append("ad", {{"action", ToString(action)},
                  {"adType", ToString(adType)},
                  {"network", network},
                  {"placement", placement}});
}

void FileAnalytics::Append(std::string_view type, std::vector<std::pair<std::string_view, std::string_view>> fields) {
    if (!out_ && !failed_) {
        if (file_.empty()) file_ = DataFolder::Path() / "analytics.jsonl";
        std::error_code ec;
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        out_ = std::fopen(file_.c_str(), "ae");
        if (!out_) {
            // Reported once; analytics never stop the game.
            failed_ = true;
            Log::Error("Analytics: cannot open " + file_.string() + "; events are dropped");
        }
    }
    if (!out_) return;
    nlohmann::ordered_json event;
    event["seq"] = ++seq_;
    event["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    event["type"] = type;
    for (const auto& [name, value] : fields) event[std::string(name)] = value;
    // Ids come from game data; bad UTF-8 is replaced rather than thrown on.
    std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
}

}  // namespace engine
