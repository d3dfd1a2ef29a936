#include "app/runtime.h"

#include <chrono>
#include <fmt/format.h>

#include "assembly/content.h"
#include "assembly/content_source.h"
#include "assembly/game_identity.h"
#include "assembly/game_scene.h"
#include "assembly/service_setup.h"
#include "platform/data_folder.h"
#include "platform/desktop/input_script.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/services/services.h"
#include "platform/ui.h"
#include "platform/wall_clock.h"
#include "assembly/studio/league_builder.h"
#include "services/developer_keys.h"

namespace fs = std::filesystem;

fs::path Runtime::DataDir(const AppOptions& o) {
    return o.dataDir.empty() ? engine::DataFolder::DefaultPath(game::kDataFolderName) : fs::path(o.dataDir);
}

// Where an installed game keeps its content: relative to the executable, so
// that the game runs from any prefix (/usr, /usr/local, a scratch root).
static fs::path InstalledContentDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return (exe.parent_path() / game::kInstalledContentDir).lexically_normal();
}

fs::path Runtime::ContentDir(const AppOptions& o) {
    if (!o.contentDir.empty()) return o.contentDir;
    std::error_code ec;
    const fs::path installed = InstalledContentDir();
    if (!installed.empty() && fs::is_directory(installed, ec)) return installed;
    // A copied game plays the folder beside it, wherever it is started from.
    const fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "content";
    if (!ec && fs::is_directory(beside, ec)) return beside;
#ifdef QS_SOURCE_DIR
    // A run from the build tree reads the source tree's content.
    const fs::path source = fs::path(QS_SOURCE_DIR) / "content";
    if (fs::is_directory(source, ec)) return source;
#endif
    // Nothing found: name the installed place in the content's own messages.
    return installed.empty() ? fs::current_path() / "content" : installed;
}

fs::path Runtime::PrefsFile(const fs::path& dataDir) { return dataDir / "prefs.sqlite"; }

std::unique_ptr<engine::DataFolderLock> Runtime::LockSave(const fs::path& dataDir, std::ostream& err) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    auto lock = std::make_unique<engine::DataFolderLock>(dataDir);
    switch (lock->state()) {
    case engine::DataFolderLock::State::Held: engine::DataFolder::RemoveStaleTemporaries(dataDir); break;
    case engine::DataFolderLock::State::InUse:
        err << "quizstudio: " << lock->problem() << "; close it first (nothing was changed)\n";
        return nullptr;
    case engine::DataFolderLock::State::Unavailable:
        engine::Log::Warning("Data folder: " + lock->problem() + "; playing without the lock");
        break;
    }
    return lock;
}

Runtime::Runtime(const AppOptions& options) : options_(options), contentDir_(ContentDir(options)) {
    PrefetchQuestionBank(contentDir_);
    fs::path data = DataDir(options);
    std::error_code ec;
    fs::create_directories(data, ec);
    engine::DataFolder::SetPath(data);
    engine::Log::SetFile(data / "game.log");
    engine::Log::Info(fmt::format("Quiz Studio {}, designer files in {}", game::kVersion, contentDir_.string()));
    engine::PlayerPrefs::Open(PrefsFile(data));
    engine::Resources::SetRoot(contentDir_);
    engine::Canvas::SetReferenceResolution(game::kReferenceResolution);
    DeveloperKeys::SetEnabled(options.developer);

    // A fixed seed replays the same draws; otherwise every launch differs.
    seed_ = options.seed ? *options.seed
                         : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                               static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Parsed once: the services and every scene load share it.
    content_ = std::make_shared<ContentSource>(contentDir_);
    InstallGameServices(*content_->current(), ServiceChoices{options.ads, options.consent}, seed_);
    engine::Random::InitState(seed_);
    engine_ = std::make_unique<engine::Engine>();
    // Runs on a fixed step (headless, scripted, screenshots) date the league
    // chrono on their own clock, so that its waits pass with the simulation.
    if (options.headless || options.autoplay || !options.inputScript.empty() || !options.screenshot.empty())
        engine::WallClock::UseSimulated(engine::WallClock::SystemNow());
    else
        engine::WallClock::UseSystem();
    SetLeagueSecondsOverride(options.leagueSeconds);
}

Runtime::~Runtime() {
    // The engine goes first, so its teardown still finds the preference store and the log open.
    engine_.reset();
    engine::PlayerPrefs::Close();
    engine::Log::CloseFile();
}

void Runtime::PrintContentSummary(std::ostream& out) const {
    const std::string line = content_->current()->Summary();
    if (!line.empty()) out << line << std::endl;
}

void Runtime::RunHeadless(long frames, engine::desktop::ScriptPlayer* script) {
    for (long i = 0; frames < 0 || i < frames; ++i) {
        if (engine_->quitRequested()) break;
        if (script) script->Feed(*engine_, static_cast<double>(i + 1) * kFrameTime);
        engine_->Step(kFrameTime);
    }
    engine_->Quit();
}
