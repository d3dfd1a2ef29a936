// Frame time of the shop and the treasure room in the window: a scripted
// visit of each (open the room, three chests, no thanks; open the shop, an
// unlock of each category with its 3 s draw, equip, back), each frame an
// engine step, the picture and the present, software renderer at the window
// size of the arguments under the offscreen driver; each part against a bare
// clear-and-present loop in the same window and run.
#include <benchmark/benchmark.h>

#include <vector>

#include "assembly/game_scene.h"
#include "bench/window_sizes.h"
#include "bench/game_window.h"
#include "platform/desktop/input_script.h"
#include "platform/player_prefs.h"

namespace {
constexpr double kRoomStart = 1.5, kRoomEnd = 6.0, kShopStart = 7.5, kEnd = 19.5;

// Replays the visit on a fresh saved game (2,000 coins, three keys) once per
// iteration and measures the frames of the run's seconds (from, to].
void MeasureVisit(benchmark::State& state, double from, double to) {
    BenchWindow w(state);
    std::vector<double> frames;
    for (auto _ : state) {
        ScratchGame game("quizstudio-bench-render-shop");
        engine::PlayerPrefs::SetInt("TotalCurrencyKey", 2000);
        engine::PlayerPrefs::SetInt("CurrentTreasureKeyNumber", 3);
        game.Load(GameScene);
        engine::desktop::ScriptPlayer script(engine::desktop::ParseInputScript(ShopAndRoomVisit()));
        for (double now = 0.0; now < to;) {
            now += Runtime::kFrameTime;
            const double ms = w.Frame(game.engine(), [&] { script.Feed(game.engine(), now); });
            if (now > from && now <= to) frames.push_back(ms);
        }
        if (!script.problems().empty()) state.SkipWithError(script.problems().front().c_str());
    }
    ReportFrames(state, frames, w.Bare());
}
}  // namespace

static void BM_TreasureRoomFrames(benchmark::State& state) { MeasureVisit(state, kRoomStart, kRoomEnd); }
BENCHMARK(BM_TreasureRoomFrames)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_ShopFrames(benchmark::State& state) { MeasureVisit(state, kShopStart, kEnd); }
BENCHMARK(BM_ShopFrames)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->Iterations(2);

