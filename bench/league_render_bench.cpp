// Frame time of the league screen in the window: the globe (the earth mesh,
// 24 pins, the clouds' idle spin) dragged back and forth, released and
// turning back to the current pin, against a bare clear-and-present loop in
// the same window and run; software renderer under the offscreen driver at
// the window size of the arguments, each frame an engine step, the picture
// and the present.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "assembly/game_scene.h"
#include "bench/window_sizes.h"
#include "bench/game_window.h"
#include "platform/desktop/input_script.h"
#include "platform/input.h"
#include "platform/player_prefs.h"

namespace {

// Frame i of a cycle of 120: a drag over the globe for 60 frames, then the
// release and the turn back for 60.
void Drag(int i) {
    const int phase = i % 120;
    const glm::vec2 start(-200.0f, 300.0f);
    if (phase == 0) engine::Input::QueuePointerDown(start);
    else if (phase < 60) engine::Input::QueuePointerMove(start + glm::vec2(7.0f * phase, 2.0f * phase));
    else if (phase == 60) engine::Input::QueuePointerUp(start + glm::vec2(420.0f, 120.0f));
}
}  // namespace

static void BM_LeagueGlobeDraggedAndSpinning(benchmark::State& state) {
    ScratchGame game("quizstudio-bench-league");
    engine::PlayerPrefs::SetInt("Rank", 6);
    BenchWindow w(state);
    engine::Engine& e = game.engine();
    game.Load(GameScene);
    for (int i = 0; i < 30; ++i) e.Step(Runtime::kFrameTime);
    glm::vec2 at;
    if (engine::desktop::FindPressPoint(e, "LeagueButton", at)) {
        engine::Input::QueuePointerDown(at);
        e.Step(Runtime::kFrameTime);
        engine::Input::QueuePointerUp(at);
    }
    for (int i = 0; i < 60; ++i) e.Step(Runtime::kFrameTime);
    std::vector<double> frames;
    size_t triangles = 0;
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < 600; ++i, ++frame) {
            frames.push_back(w.Frame(e, [&] { Drag(frame); }));
            triangles = std::max(triangles, w.renderer().trianglesDrawn());
        }
    }
    ReportFrames(state, frames, w.Bare());
    state.counters["max_triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_LeagueGlobeDraggedAndSpinning)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->Iterations(2);
