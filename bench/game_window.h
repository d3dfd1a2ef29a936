#pragma once
// What the benchmarks of the real game share: a run of the game over a saved
// game of its own (a scratch data folder, removed before and after, the log
// kept off the terminal), and a window of the benchmark's size drawn by the
// game's renderer, with the frame and the bare loop measured in it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "bench/bare_loop.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/log.h"

using Scene = engine::Engine::SceneDefinition (*)(const std::filesystem::path&);

// No screen and no sound card: SDL's offscreen video, and its disk audio
// writing to /dev/null at the pace of a real device.
inline void UseOffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
}

// A visit of the treasure room and of the shop, for a saved game with 2,000
// coins and three keys (the script's own comment says what it does).
inline std::string ShopAndRoomVisit() {
    std::ifstream in(QS_SOURCE_DIR "/tools/scripts/shop_and_room_visit.txt");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One run of the game over a fresh data folder `folder` of the temporary
// directory; the scene is loaded by Load, so that saved values can be set
// before it.
class ScratchGame {
public:
    explicit ScratchGame(const char* folder, uint64_t seed = 11)
        : dir_(std::filesystem::temp_directory_path() / folder) {
        UseOffscreenDrivers();
        std::filesystem::remove_all(dir_);
        engine::Log::SetStderr(false);
        AppOptions o;
        o.dataDir = dir_.string();
        o.contentDir = QS_SOURCE_DIR "/content";
        o.seed = seed;
        runtime_ = std::make_unique<Runtime>(o);
    }
    ~ScratchGame() {
        engine().Quit();
        runtime_.reset();
        engine::Log::SetStderr(true);
        std::filesystem::remove_all(dir_);
    }
    ScratchGame(const ScratchGame&) = delete;
    ScratchGame& operator=(const ScratchGame&) = delete;

    Runtime& runtime() { return *runtime_; }
    engine::Engine& engine() { return runtime_->engine(); }
    void Load(Scene scene) {
        engine().SetSceneDefinition(scene(runtime_->contentDir()));
        engine().LoadScene();
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<Runtime> runtime_;
};

// A window of the benchmark's size (its arguments w and h) drawn by the
// game's renderer, a 3D view in motion at half size as in the game's window.
class BenchWindow {
public:
    explicit BenchWindow(const benchmark::State& state) : window_(SizeOf(state)), renderer_(window_.renderer()) {
        renderer_.SetHalfResolutionMotion(true);
    }
    engine::desktop::DesktopWindow& window() { return window_; }
    engine::desktop::SceneRenderer& renderer() { return renderer_; }

    // One frame (ms): `before` (the frame's inputs), an engine step, the
    // picture and the present.
    double Frame(engine::Engine& e, const std::function<void()>& before = nullptr) {
        auto t0 = Wall::now();
        if (before) before();
        e.Step(Runtime::kFrameTime);
        renderer_.Render(e);
        window_.Present();
        return Ms(t0, Wall::now());
    }
    std::vector<double> Bare() { return BareFrames(window_); }

private:
    static engine::desktop::WindowOptions SizeOf(const benchmark::State& state) {
        UseOffscreenDrivers();  // before SDL opens the window
        engine::desktop::WindowOptions o;
        o.width = static_cast<int>(state.range(0));
        o.height = static_cast<int>(state.range(1));
        return o;
    }
    engine::desktop::DesktopWindow window_;
    engine::desktop::SceneRenderer renderer_;
};
