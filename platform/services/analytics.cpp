/*
 * Records analytics events either as text in memory, for tests, or as JSON lines in a file. In the
 * file version every event method goes through Append, which opens the file on first need, builds
 * the line, rotates if it would not fit, then writes and flushes. Open and Rotate keep the stream
 * and the byte count in step, since the rotation decision rests on that count. Once opening has
 * failed, later events are dropped silently.
 */
#include "platform/services/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/data_folder.h"
#include "platform/log.h"

namespace engine {

// No default case, so a compiler can warn when an enumerator is added without a name. The "?" is
// reached only by a value outside the enum. The views point to string literals and stay valid.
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

FileAnalytics::FileAnalytics(std::filesystem::path file, Log::Rotation rotation)
    : file_(std::move(file)), rotation_(rotation) {}

// The stream is null if no event was ever written or an open failed, and fclose must not be given
// null.
FileAnalytics::~FileAnalytics() {
    if (out_) std::fclose(out_);
}

// The flag is set before the write, so a dropped first event is not sent again by a later call.
void FileAnalytics::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    Append("initialize", {});
}

void FileAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& id) {
    Append("progression", {{"status", ToString(status)}, {"id", id}});
}

void FileAnalytics::DesignEvent(const std::string& id) { Append("design", {{"id", id}}); }

// The fields are views into the arguments; Append copies their text into the JSON before it
// returns.
void FileAnalytics::AdEvent(AdAction action, AdType adType, const std::string& network,
                            const std::string& placement) {
    Append("ad", {{"action", ToString(action)},
                  {"adType", ToString(adType)},
                  {"network", network},
                  {"placement", placement}});
}

namespace {
// "analytics.jsonl", "analytics.1.jsonl", "analytics.2.jsonl"...
std::filesystem::path Numbered(const std::filesystem::path& file, std::size_t n) {
    if (n == 0) return file;
    return file.parent_path() / (file.stem().string() + "." + std::to_string(n) + file.extension().string());
}
}  // namespace

void FileAnalytics::Open() {
    std::error_code ec;
    // Never through a link nor into a FIFO: the file is the data folder's own.
    std::string error;
    // O_APPEND puts each write at the end of the file, matching the "a" mode given to fdopen
    // below.
    const int fd = DataFolder::OpenFile(file_, O_RDWR | O_APPEND | O_CREAT, error);
    if (fd >= 0) DataFolder::TrimCutLine(fd);  // a line a kill cut short would spoil the next
    out_ = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    if (!out_) {
        // fdopen takes over the descriptor only on success; after a failure it still has to be
        // closed here.
        if (fd >= 0) ::close(fd);
        // Reported once; analytics never stop the game.
        failed_ = true;
        Log::Error("Analytics: cannot open " + file_.string() + (error.empty() ? "" : ": " + error) +
                   "; events are dropped");
        return;
    }
    // Measured after the trim, so the count covers what is really left. If the size cannot be
    // read, counting starts at 0.
    size_ = std::filesystem::file_size(file_, ec);
    if (ec) size_ = 0;
}

// The renames run oldest first, so a crash between two of them leaves every
// line in some file; only the oldest file beyond `keep` is lost.
void FileAnalytics::Rotate() {
    std::fclose(out_);
    out_ = nullptr;
    std::error_code ec;
    // With `keep` 3, file 3 is deleted, then 2 becomes 3, 1 becomes 2 and the live file becomes 1.
    // With `keep` 0 this deletes the live file itself and the loop does not run.
    std::filesystem::remove(Numbered(file_, rotation_.keep), ec);
    std::string problem;
    for (std::size_t n = rotation_.keep; n >= 1; --n) {
        const std::filesystem::path from = Numbered(file_, n - 1);
        // Gaps are normal until enough rotations have happened, so a missing file is no problem to
        // report.
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, Numbered(file_, n), ec);
        if (ec && problem.empty()) problem = ec.message();
    }
    // The file goes on growing rather than losing events (and is not tried again).
    if (!problem.empty()) {
        Log::Warning("Analytics: cannot rotate " + file_.string() + ": " + problem + "; it keeps growing");
        rotation_.maxBytes = std::numeric_limits<std::size_t>::max();
    }
    // Creates a fresh file after a successful rotation, or reopens the old one, and refreshes
    // size_ either way.
    Open();
}

void FileAnalytics::Append(std::string_view type, std::vector<std::pair<std::string_view, std::string_view>> fields) {
    // failed_ stops further attempts, so the error is logged once rather than per event.
    if (!out_ && !failed_) {
        if (file_.empty() && DataFolder::Path().empty()) {
            failed_ = true;
            Log::Error("Analytics: no data folder is set; events are dropped");
            return;
        }
        if (file_.empty()) file_ = DataFolder::Path() / "analytics.jsonl";
        std::error_code ec;
        // An error here is ignored because Open then fails and reports it.
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        Open();
    }
    if (!out_) return;
    nlohmann::ordered_json event;
    // Numbered only once a file is open, so events dropped before that leave no gap. The ordered
    // JSON type keeps the fields in the order they are added.
    event["seq"] = ++seq_;
    event["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    event["type"] = type;
    for (const auto& [name, value] : fields) event[std::string(name)] = value;
    // Ids come from game data; bad UTF-8 is replaced rather than thrown on.
    std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    // With a limit of 100, a 20-byte line still fits after 80 bytes but rotates after 90. An empty
    // file is never rotated, which lets an overlong line be written.
    if (size_ > 0 && size_ + line.size() > std::max<std::size_t>(rotation_.maxBytes, 1)) {
        Rotate();
        if (!out_) return;
    }
    const std::size_t written = std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
    size_ += written;
}

}  // namespace engine
