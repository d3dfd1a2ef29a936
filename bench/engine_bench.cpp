// Engine costs: one frame of a busy scene, a scene reload, one preference
// write, a press found among the HUD-sized UI tree on a 9:16 and a tall screen.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/ui_event_system.h"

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



namespace {
// About the HUD's size: 8 panels of 12 controls of 4 parts, two of each
// panel's controls kept to the top edge.
void BuildUi(Engine& e) {
    GameObject& root = e.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<RectTransform>().sizeDelta = {1080, 1920};
    for (int p = 0; p < 8; ++p) {
        GameObject& panel = e.CreateObject("Panel", &root);
        panel.AddComponent<RectTransform>().sizeDelta = {1080, 1920};
        for (int c = 0; c < 12; ++c) {
            GameObject& control = e.CreateObject("Control", &panel);
            control.transform().localPosition = {float(c % 3) * 300.0f - 300.0f, float(c / 3) * 400.0f - 700.0f, 0.0f};
            auto& rect = control.AddComponent<RectTransform>();
            rect.sizeDelta = {260, 120};
            if (c < 2) rect.verticalAnchor = VerticalAnchor::Top;
            control.AddComponent<Image>();
            control.AddComponent<Button>();
            for (int k = 0; k < 4; ++k) {
                GameObject& part = e.CreateObject("Part", &control);
                part.AddComponent<RectTransform>().sizeDelta = {60, 60};
                part.AddComponent<Image>().raycastTarget = k == 0;
            }
        }
    }
}
}  // namespace

// The press's search walks every object and each one's rectangle up to the
// canvas; on a tall screen each level also reads its anchor.
static void BM_PressSearchOverHudSizedUi(benchmark::State& state) {
    Canvas::SetReferenceResolution({1080, 1920});
    Canvas::SetScreenSize({float(state.range(0)), float(state.range(1))});
    Engine e;
    e.SetSceneDefinition(BuildUi);
    e.LoadScene();
    for (auto _ : state) benchmark::DoNotOptimize(e.events().RaycastTop(e, {0.0f, 300.0f}));
    Canvas::SetScreenSize(glm::vec2(0.0f));
}
BENCHMARK(BM_PressSearchOverHudSizedUi)->ArgNames({"w", "h"})->Args({540, 960})->Args({540, 1170})->Unit(benchmark::kMicrosecond);
