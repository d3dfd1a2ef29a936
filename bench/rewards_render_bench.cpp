// Frame time of the real game in the window while a rewarded video plays
// (the desktop ad network's full-screen trailer) and while reward bubbles
// cross the studio during a match, each against a bare clear-and-present
// loop in the same window and run; software renderer at the window size of
// the arguments under the offscreen driver, half-resolution motion as in the
// game's window.
#include <benchmark/benchmark.h>

#include <vector>

#include "autoplay/autoplay.h"
#include "assembly/game_scene.h"
#include "bench/game_window.h"
#include "bench/window_sizes.h"
#include "platform/input.h"
#include "platform/services/desktop_ad_network.h"
#include "platform/services/services.h"
#include "rewards/bubble_script.h"
#include "rewards/rb_free_currency.h"

namespace {
engine::DesktopAdNetwork* Network() {
    return dynamic_cast<engine::DesktopAdNetwork*>(engine::Services::Get().adMediation.get());
}
}  // namespace

// Two whole videos, each pressed from the title's free-coins control.
static void BM_RewardedVideoFrames(benchmark::State& state) {
    ScratchGame game("quizstudio-bench-video");
    BenchWindow w(state);
    engine::Engine& e = game.engine();
    game.Load(GameScene);
    std::vector<double> frames;
    for (auto _ : state) {
        RB_FreeCurrency* button = nullptr;
        for (int i = 0; i < 60 * 60 && !(button && button->gameObject().activeSelf()); ++i) {
            w.Frame(e);
            button = e.FindObjectOfType<RB_FreeCurrency>(true);
        }
        if (!button) break;
        button->Press();
        w.Frame(e);
        while (Network() && Network()->playing()) frames.push_back(w.Frame(e));
    }
    ReportFrames(state, frames, w.Bare());
}
BENCHMARK(BM_RewardedVideoFrames)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->Iterations(2);

// The frames of two autoplayed matches in which a bubble is crossing.
static void BM_BubblesCrossingFrames(benchmark::State& state) {
    ScratchGame game("quizstudio-bench-bubbles");
    BenchWindow w(state);
    engine::Engine& e = game.engine();
    game.Load(GameScene);
    std::vector<double> frames;
    for (auto _ : state) {
        AutoPlayer player(2, 70, 11);
        while (!player.done()) {
            bool crossing = false;
            for (BubbleScript* b : e.FindObjectsOfType<BubbleScript>()) crossing = crossing || b->isActiveAndEnabled();
            const double ms = w.Frame(e, [&] { player.BeforeFrame(e); });
            if (crossing) frames.push_back(ms);
        }
    }
    ReportFrames(state, frames, w.Bare());
}
BENCHMARK(BM_BubblesCrossingFrames)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

// The title's quit card: the back key opens it and closes it again, twice a
// round, the frames with the card up counted.
static void BM_QuitCardFrames(benchmark::State& state) {
    ScratchGame game("quizstudio-bench-quit");
    BenchWindow w(state);
    engine::Engine& e = game.engine();
    game.Load(GameScene);
    for (int i = 0; i < 60 * 2; ++i) w.Frame(e);  // the title is up
    auto back = [&] {
        w.Frame(e, [] { engine::Input::QueueKeyDown(engine::KeyCode::Escape); });
        w.Frame(e, [] { engine::Input::QueueKeyUp(engine::KeyCode::Escape); });
    };
    std::vector<double> frames;
    for (auto _ : state) {
        back();
        for (int i = 0; i < 60; ++i) frames.push_back(w.Frame(e));
        back();
        for (int i = 0; i < 10; ++i) w.Frame(e);
    }
    ReportFrames(state, frames, w.Bare());
}
BENCHMARK(BM_QuitCardFrames)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->Iterations(2);
