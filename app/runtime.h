#pragma once
// Runtime: everything one run of the game sets up around the engine (data
// folder, log file, preference store, outside services, shared random
// generator, resources) and the headless frame loop on a simulated clock.
#include <filesystem>
#include <memory>
#include <ostream>

#include "app/app_options.h"
#include "platform/data_folder.h"
#include "platform/engine.h"

namespace engine::desktop {
class ScriptPlayer;
}
class ContentSource;

class Runtime {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    explicit Runtime(const AppOptions& options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    engine::Engine& engine() { return *engine_; }
    const AppOptions& options() const { return options_; }
    uint64_t seed() const { return seed_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }
    // The designer content, parsed once per run (and again when it changes).
    const std::shared_ptr<ContentSource>& content() const { return content_; }
    // One line on the content's problems so far (after the first scene load),
    // nothing when there are none.
    void PrintContentSummary(std::ostream& out) const;

    // Steps the loop at 60 frames per simulated second, as fast as the
    // processor allows, until `frames` frames ran (or forever with -1) or the
    // scene asked to quit; then runs the quit callbacks. A script's events
    // are fed on the simulated clock, as a window run feeds them.
    void RunHeadless(long frames, engine::desktop::ScriptPlayer* script = nullptr);

    static std::filesystem::path DataDir(const AppOptions& options);
    static std::filesystem::path ContentDir(const AppOptions& options);
    static std::filesystem::path PrefsFile(const std::filesystem::path& dataDir);
    // Makes this process the save's one writer for as long as the lock
    // lives, and clears what a killed run left behind. Null, with the reason
    // on `err`, when another running copy holds the save; a folder that
    // cannot be locked at all (read-only) is played without the lock.
    static std::unique_ptr<engine::DataFolderLock> LockSave(const std::filesystem::path& dataDir, std::ostream& err);

private:
    AppOptions options_;
    std::filesystem::path contentDir_;
    std::shared_ptr<ContentSource> content_;
    uint64_t seed_ = 0;
    std::unique_ptr<engine::Engine> engine_;
};
