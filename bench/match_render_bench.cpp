// Frame time of the real game in the window: one whole match played by the
// autoplayer (title, opening, five questions, typed question, results,
// collect, reload), and one capture-mode match answered by the operator keys
// (opening, five questions, typed question, winner's view); each frame an
// engine step, the picture and the present, software renderer under the
// offscreen driver at the window size of the arguments (540 x 960 and
// 1080 x 1920); against a bare clear-and-present loop in the same window and
// run. The scripted match runs a second time with the sound device open
// (SDL's disk driver writing to /dev/null at the pace of a real device):
// music looping and every cue of the match mixed. Last, the start-up with
// the mixer: from nothing to the first picture of the title.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "bench/window_sizes.h"
#include "assembly/capture_scene.h"
#include "assembly/game_scene.h"
#include "app/runtime.h"
#include "bench/game_window.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/mixer_sound.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/input.h"
#include "platform/log.h"
#include "director/qa.h"
#include "platform/services/services.h"
#include "services/sound_manager.h"
#include "screens/capture/game_manager_ua.h"

namespace {

// One match of the scene per iteration: the driver queues the frame's inputs,
// or says the match is over.
using Driver = std::function<bool(engine::Engine&)>;

void MeasureMatch(benchmark::State& state, Scene scene, const std::function<Driver()>& newDriver, bool sound = false) {
    ScratchGame game("quizstudio-bench-render-match");
    if (sound) engine::Services::Get().sound = std::make_unique<engine::desktop::MixerSound>();
    BenchWindow w(state);
    engine::Engine& e = game.engine();
    game.Load(scene);
    std::vector<double> frames;
    size_t triangles = 0;
    for (auto _ : state) {
        Driver drive = newDriver();
        while (drive(e)) {
            frames.push_back(w.Frame(e));
            triangles = std::max(triangles, w.renderer().trianglesDrawn());
        }
    }
    ReportFrames(state, frames, w.Bare());
    state.counters["max_triangles"] = static_cast<double>(triangles);
    state.counters["audible"] = engine::Services::Get().sound->audible() ? 1 : 0;
    e.Quit();
    engine::Services::Get().sound = std::make_unique<engine::SilentSound>();
}

// The operator answers each question with A as soon as it is up, types the
// typed question's word, and the run ends two seconds into the winner's view
// (then Escape starts the next one).
class OperatorDriver {
public:
    bool operator()(engine::Engine&) {
        if (held_ != engine::KeyCode::None) {  // a key is up again before the next
            engine::Input::QueueKeyUp(held_);
            held_ = engine::KeyCode::None;
            return true;
        }
        GameManager_UA* gm = GameManager_UA::instance.get();
        if (!gm) return true;
        if (gm->currentTurnIndex >= gm->countTurn) return Finish();
        if (gm->countPlayerDontAnswer <= 0 || answered_ == gm->currentTurnIndex) return true;
        const std::string& word = gm->currentQuestion->goodAnswer;
        if (gm->typingActivate && typed_ < word.size()) {
            Press(engine::KeyFromName(std::string(1, static_cast<char>(std::toupper(word[typed_++])))));
            return true;
        }
        Press(gm->typingActivate ? engine::KeyCode::Return : engine::KeyCode::A);
        answered_ = gm->currentTurnIndex;
        return true;
    }

private:
    void Press(engine::KeyCode key) {
        engine::Input::QueueKeyDown(key);
        held_ = key;
    }
    bool Finish() {
        if (++after_ < 120) return true;
        engine::Input::QueueKeyDown(engine::KeyCode::Escape);
        held_ = engine::KeyCode::Escape;
        return false;
    }
    engine::KeyCode held_ = engine::KeyCode::None;
    int answered_ = -1;
    size_t typed_ = 0;
    int after_ = 0;
};
}  // namespace

static void BM_ScriptedMatchFrames(benchmark::State& state) {
    MeasureMatch(
        state, GameScene,
        [] {
            auto player = std::make_shared<AutoPlayer>(1, 70, 11);
            return Driver([player](engine::Engine& e) {
                if (player->done()) return false;
                player->BeforeFrame(e);
                return true;
            });
        },
        state.range(2) != 0);
}
BENCHMARK(BM_ScriptedMatchFrames)
    ->ArgNames({"w", "h", "sound"})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({540, 1170, 0})  // a tall phone: the top bar and the keyboard at the window's edges
    ->Args({540, 960, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

static void BM_CaptureMatchFrames(benchmark::State& state) {
    MeasureMatch(state, CaptureScene, [] { return Driver(OperatorDriver()); });
}
BENCHMARK(BM_CaptureMatchFrames)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->Iterations(2);

// Start-up as the game does it: saved game and content, the scene, the sound
// device opened and the music started, the window, and the first picture.
// Each part's median is reported beside the whole: the runtime (saved game,
// content, services), the scene build, the sound device and music, the
// window and renderer, the first step and the first picture; and the first
// start of the process alone (first_ms and its parts, first_runtime_ms...),
// which also reads the question bank and starts the libraries, as every
// launch of the game does.
static void BM_StartWithMixer(benchmark::State& state) {
    const char* parts[] = {"runtime_ms", "scene_ms", "mixer_open_ms", "window_ms", "step_ms", "picture_ms"};
    std::vector<std::vector<double>> times(std::size(parts));
    std::vector<double> starts;
    for (auto _ : state) {
        auto t0 = Wall::now(), mark = t0;
        auto part = [&](size_t i) {
            auto now = Wall::now();
            times[i].push_back(Ms(mark, now));
            mark = now;
        };
        {
            ScratchGame game("quizstudio-bench-start");
            part(0);
            game.Load(GameScene);
            part(1);
            engine::Services::Get().sound = std::make_unique<engine::desktop::MixerSound>();
            SoundManager::ApplySettings();
            part(2);
            engine::desktop::DesktopWindow window;
            engine::desktop::SceneRenderer renderer(window.renderer());
            part(3);
            game.engine().Step(Runtime::kFrameTime);
            part(4);
            renderer.Render(game.engine());
            window.Present();
            part(5);
            const double total = Ms(t0, Wall::now());
            if (starts.empty()) {
                state.counters["first_ms"] = total;
                for (size_t i = 0; i < std::size(parts); ++i) state.counters[std::string("first_") + parts[i]] = times[i][0];
            }
            starts.push_back(total);
            state.SetIterationTime(total / 1000.0);
            game.engine().Quit();
        }
        engine::Services::Get().sound = std::make_unique<engine::SilentSound>();
    }
    for (size_t i = 0; i < std::size(parts); ++i) state.counters[parts[i]] = Percentile(times[i], 0.5);
    state.counters["median_ms"] = Percentile(starts, 0.5);
    state.counters["worst_ms"] = *std::max_element(starts.begin(), starts.end());
}
BENCHMARK(BM_StartWithMixer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
