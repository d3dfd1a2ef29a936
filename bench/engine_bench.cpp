// Engine costs: one frame of a busy scene, a scene reload, one preference write.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "platform/time.h"
#include "platform/tween.h"

using namespace engine;

namespace {
// A light per-frame behaviour, so the figure measures the engine's dispatch
// rather than the component's own work.
class Spinner : public Behaviour<Spinner> {
public:
    float angle = 0.0f;
    void Update() override { angle += 90.0f * Time::deltaTime(); }
};

void BuildObjects(Engine& e, int count) {
    for (int i = 0; i < count; ++i) {
        auto& o = e.CreateObject("obj");
        o.AddComponent<Spinner>();
    }
}
}  // namespace

static void BM_FrameStep1000Objects1000Tweens(benchmark::State& state) {
    Engine e;
    e.SetSceneDefinition([](Engine& eng) { BuildObjects(eng, 1000); });
    e.LoadScene();
    e.Step(1.0f / 60.0f);
    for (auto& r : e.roots())
        Tweens::MoveLocal(*r, glm::vec3(10.0f), 1.0f).SetLoopPingPong();
    for (auto _ : state) e.Step(1.0f / 60.0f);
    state.counters["tweens"] = static_cast<double>(e.tweens().count());
}
BENCHMARK(BM_FrameStep1000Objects1000Tweens)->Unit(benchmark::kMicrosecond);

static void BM_Reload1000Objects(benchmark::State& state) {
    Engine e;
    e.SetSceneDefinition([](Engine& eng) { BuildObjects(eng, 1000); });
    e.LoadScene();
    for (auto _ : state) {
        e.ReloadScene();
        e.Step(1.0f / 60.0f);  // the reload happens at the end of this frame
    }
}
BENCHMARK(BM_Reload1000Objects)->Unit(benchmark::kMicrosecond);

static void BM_PreferenceWrite(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "quizstudio-bench-prefs";
    std::filesystem::remove_all(dir);
    PrefsStore store(dir / "prefs.sqlite");
    int i = 0;
    for (auto _ : state) store.SetInt("questionIndex", ++i);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferenceWrite)->Unit(benchmark::kMicrosecond);


