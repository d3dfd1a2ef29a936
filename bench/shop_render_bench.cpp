// Frame time of the shop and the treasure room in the window: a scripted
// visit of each (open the room, three chests, no thanks; open the shop, an
// unlock of each category with its 3 s draw, equip, back), each frame an
// engine step, the picture and the present, software renderer at 540 x 960
// under the offscreen driver; against a bare clear-and-present loop in the
// same window and run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "app/runtime.h"
#include "bench/window_sizes.h"
#include "bench/bare_loop.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/input_script.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/log.h"
#include "platform/player_prefs.h"

namespace {
double At(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))];
}

// The room first (it is offered over the title with three keys held), then
// the shop after the room's reload.
constexpr const char* kVisit = R"(
1.5  press GoToChestRoomButton
2.5  press ChestButton0
3.5  press ChestButton4
4.5  press ChestButton2
6    press NoThanksButton
7.5  press ShopButton
8.5  press BuyButton
12.5 press Tab_PUPITRE
13.5 press BuyButton
17.5 press Tab_SKIN
18.5 press ShopBackButton
)";
constexpr double kRoomEnd = 6.0, kShopStart = 7.5, kEnd = 19.5;
}  // namespace

static void BM_ShopAndTreasureRoomFrames(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto dir = std::filesystem::temp_directory_path() / "quizstudio-bench-render-shop";
    engine::Log::SetStderr(false);
    std::map<std::string, std::vector<double>> frames;
    std::vector<double> bare;
    engine::desktop::DesktopWindow window({static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), ""});
    engine::desktop::SceneRenderer renderer(window.renderer());
    renderer.SetHalfResolutionMotion(true);
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        AppOptions o;
        o.dataDir = dir.string();
        o.contentDir = QS_SOURCE_DIR "/content";
        o.seed = 11;
        Runtime runtime(o);
        engine::PlayerPrefs::SetInt("TotalCurrencyKey", 2000);
        engine::PlayerPrefs::SetInt("CurrentTreasureKeyNumber", 3);
        engine::Engine& e = runtime.engine();
        e.SetSceneDefinition(GameScene(runtime.contentDir()));
        e.LoadScene();
        engine::desktop::ScriptPlayer script(engine::desktop::ParseInputScript(kVisit));
        double now = 0.0;
        while (now < kEnd) {
            auto t0 = Wall::now();
            now += Runtime::kFrameTime;
            script.Feed(e, now);
            e.Step(Runtime::kFrameTime);
            renderer.Render(e);
            window.Present();
            const double ms = Ms(t0, Wall::now());
            if (now > 1.5 && now <= kRoomEnd) frames["room"].push_back(ms);
            if (now > kShopStart) frames["shop"].push_back(ms);
        }
        if (!script.problems().empty()) state.SkipWithError(script.problems().front().c_str());
        e.Quit();
    }
    bare = BareFrames(window);
    const double b = At(bare, 0.5);
    state.counters["bare_median_ms"] = b;
    for (auto& [name, f] : frames) {
        state.counters[name + "_median_ms"] = At(f, 0.5);
        state.counters[name + "_p90_ms"] = At(f, 0.90);
        state.counters[name + "_p99_ms"] = At(f, 0.99);
        state.counters[name + "_worst_ms"] = *std::max_element(f.begin(), f.end());
        state.counters[name + "_vs_bare"] = At(f, 0.5) / b;
        state.counters[name + "_frames"] = static_cast<double>(f.size());
    }
    engine::Log::SetStderr(true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ShopAndTreasureRoomFrames)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->Iterations(2);
