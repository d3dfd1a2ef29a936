// Resident memory after every scene was loaded and drawn in turn, in one
// runtime and one phone-size window (1080 x 1920), as one run of the game
// visiting them all: the treasure room and the shop, the league screen with
// its globe, a rewarded video playing, a whole studio match, then the capture
// scene; every frame drawn, so the peak counts each scene's models, textures,
// fonts and text pictures. Run it alone (--benchmark_filter=Resident) for a
// figure not raised by the benchmarks before it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "bench/process_memory.h"
#include "autoplay/autoplay.h"
#include "assembly/capture_scene.h"
#include "assembly/game_scene.h"
#include "bench/game_window.h"
#include "platform/desktop/input_script.h"
#include "platform/player_prefs.h"
#include "platform/services/desktop_ad_network.h"
#include "platform/services/services.h"

namespace {
using bench::StatusMb;

// After the room and the shop: the league screen for three seconds, back to
// the title, and the free-coins video watched to its end.
constexpr const char* kLeagueAndVideo = R"(
20   press LeagueButton
23   press LeagueCloseButton
25   press FreeCoinsButton
)";
constexpr double kVideoEnd = 40.0;
// Resident memory is read at these moments of the visit (MB).
const std::pair<double, const char*> kMarks[] = {
    {1.4, "title_mb"}, {6.0, "room_mb"}, {18.5, "shop_mb"}, {23.0, "league_mb"}, {kVideoEnd - 1.0, "video_mb"}};

bool VideoPlaying() {
    auto* network = dynamic_cast<engine::DesktopAdNetwork*>(engine::Services::Get().adMediation.get());
    return network && network->playing();
}

// The scripted visits, then one whole match played by the autoplayer; false
// when a step of the visit could not be played or no video played.
bool VisitTheGame(ScratchGame& game, BenchWindow& w, std::string& problem, std::map<std::string, double>& marks) {
    engine::Engine& e = game.engine();
    engine::desktop::ScriptPlayer script(
        engine::desktop::ParseInputScript(ShopAndRoomVisit() + kLeagueAndVideo));
    bool videoSeen = false;
    for (double now = 0.0; now < kVideoEnd;) {
        now += Runtime::kFrameTime;
        w.Frame(e, [&] { script.Feed(e, now); });
        videoSeen = videoSeen || VideoPlaying();
        for (auto& [at, name] : kMarks)
            if (std::abs(now - at) < 0.5 * Runtime::kFrameTime) marks[name] = StatusMb("VmRSS");
    }
    if (!script.problems().empty()) problem = script.problems().front();
    else if (!videoSeen) problem = "no rewarded video played";
    AutoPlayer player(1, 70, 5);
    while (!player.done()) w.Frame(e, [&] { player.BeforeFrame(e); });
    marks["match_mb"] = StatusMb("VmRSS");
    return problem.empty();
}
}  // namespace

static void BM_ResidentMemoryEveryScene(benchmark::State& state) {
    for (auto _ : state) {
        ScratchGame game("quizstudio-bench-memory", 5);
        engine::PlayerPrefs::SetInt("Rank", 6);
        engine::PlayerPrefs::SetInt("TotalCurrencyKey", 2000);
        engine::PlayerPrefs::SetInt("CurrentTreasureKeyNumber", 3);
        BenchWindow w(state);
        game.Load(GameScene);
        std::string problem;
        std::map<std::string, double> marks{{"loaded_mb", StatusMb("VmRSS")}};
        if (!VisitTheGame(game, w, problem, marks)) state.SkipWithError(problem.c_str());
        for (auto& [name, mb] : marks) state.counters[name] = mb;
        game.Load(CaptureScene);
        for (int i = 0; i < 120; ++i) w.Frame(game.engine());  // past the opening's first shot
        state.counters["resident_mb"] = StatusMb("VmRSS");
        state.counters["peak_mb"] = StatusMb("VmHWM");
    }
}
BENCHMARK(BM_ResidentMemoryEveryScene)
    ->ArgNames({"w", "h"})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
