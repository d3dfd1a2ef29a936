// Desktop rendering costs, software renderer under the offscreen video driver
// at the window size of the arguments (540 x 960 and 1080 x 1920): a frame of a studio-like scene (engine step +
// picture + present) against a bare loop that only clears and presents the
// same window, and the time from nothing to the first frame on screen. The
// studio frame is measured twice: during a question (studio still, the
// timer's text and ring running) and with everything in motion (camera,
// contestants and confetti moving: the whole 3D view drawn every frame).
// Frame figures are the median, 90th and 99th percentiles and the worst of
// per-frame times measured inside the benchmark (counters median_ms, p90_ms,
// p99_ms, worst_ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "assembly/game_identity.h"
#include "bench/window_sizes.h"
#include "bench/bare_loop.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/engine.h"
#include "platform/render_model.h"
#include "platform/ui.h"

using namespace engine;
using game::kReferenceResolution;
using namespace engine::desktop;

namespace {

class Spin : public Behaviour<Spin> {
public:
    void Update() override { transform().Rotate({0.0f, 90.0f * Time::deltaTime(), 0.0f}); }
};

// The camera drifting sideways and back.
class Sway : public Behaviour<Sway> {
public:
    void Update() override { transform().localPosition.x = 1.5f * std::sin(Time::time()); }
};

// A countdown shown with one decimal: new text ten times a second.
class Countdown : public Behaviour<Countdown> {
public:
    void Update() override {
        left = std::max(0.0f, left - Time::deltaTime());
        if (left <= 0.0f) left = 10.0f;
        char buf[16];
        snprintf(buf, sizeof buf, "%.1f", left);
        gameObject().GetComponent<Text>()->text = buf;
        if (auto* fill = gameObject().parent()->GetComponent<Image>()) fill->fillAmount = left / 10.0f;
    }
    float left = 10.0f;
};

MeshRenderer& Prim(Engine& e, const char* name, Mesh mesh, glm::vec3 at, glm::vec3 scale, glm::vec4 color,
                   GameObject* parent = nullptr) {
    GameObject& o = e.CreateObject(name, parent);
    o.transform().localPosition = at;
    o.transform().localScale = scale;
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.SetSharedMaterial(MakeMaterial(name, color));
    return r;
}

// About thirty primitives: floor, walls, three podiums with contestants,
// lamps and trusses, a screen, plus names in 3D and confetti.
void BuildStudio(Engine& e, bool moving) {
    auto& cam = e.CreateObject("Main Camera").AddComponent<Camera>();
    cam.transform().localPosition = {0, 3.5f, -9};
    cam.transform().SetEulerAngles({12, 0, 0});
    cam.backgroundColor = {0.10f, 0.08f, 0.20f, 1};
    e.CreateObject("Sun").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});
    Prim(e, "Floor", Mesh::Plane, {0, 0, 0}, {30, 1, 30}, {0.35f, 0.30f, 0.55f, 1});
    Prim(e, "Back Wall", Mesh::Cube, {0, 4, 8}, {24, 8, 0.5f}, {0.25f, 0.20f, 0.45f, 1});
    Prim(e, "Screen", Mesh::Quad, {0, 4.5f, 7.7f}, {8, 3, 1}, {0.2f, 0.6f, 0.9f, 1});
    Prim(e, "Stage", Mesh::Cylinder, {0, 0.1f, 1}, {12, 0.2f, 6}, {0.9f, 0.8f, 0.3f, 1});
    const glm::vec4 seat[] = {{0.9f, 0.2f, 0.3f, 1}, {0.2f, 0.8f, 0.4f, 1}, {0.3f, 0.5f, 0.95f, 1}};
    for (int i = 0; i < 3; ++i) {
        float x = (i - 1) * 3.5f;
        Prim(e, "Podium", Mesh::Cube, {x, 0.8f, 0}, {1.6f, 1.4f, 1.0f}, seat[i]);
        Prim(e, "Podium Top", Mesh::Cylinder, {x, 1.55f, 0}, {1.8f, 0.1f, 1.2f}, {0.95f, 0.95f, 0.95f, 1});
        Prim(e, "Buzzer", Mesh::Sphere, {x, 1.7f, -0.2f}, glm::vec3(0.35f), {1, 0.1f, 0.1f, 1});
        auto& body = Prim(e, "Body", Mesh::Capsule, {x, 2.2f, 0.8f}, {1.2f, 1.6f, 1.2f}, seat[i] * 0.8f);
        if (moving) body.gameObject().AddComponent<Spin>();
        Prim(e, "Head", Mesh::Sphere, {x, 3.3f, 0.8f}, glm::vec3(0.6f), {0.95f, 0.8f, 0.65f, 1});
        auto& name = e.CreateObject("Name").AddComponent<TextMesh>();
        name.transform().localPosition = {x, 4.0f, 0.8f};
        name.text = i == 0 ? "YOU" : i == 1 ? "Camille" : "Hugo";
        name.characterSize = 0.04f;
        name.fontSize = 10;
    }
    for (int i = 0; i < 4; ++i) {
        float x = -7.5f + i * 5.0f;
        Prim(e, "Truss", Mesh::Cylinder, {x, 4, 6}, {0.2f, 8, 0.2f}, {0.6f, 0.6f, 0.65f, 1});
        Prim(e, "Lamp", Mesh::Cone, {x, 7.5f, 5.5f}, {0.8f, 0.6f, 0.8f}, {1, 0.95f, 0.6f, 1});
    }
    Prim(e, "Desk", Mesh::Cube, {0, 0.6f, -3}, {3, 1.2f, 0.8f}, {0.8f, 0.5f, 0.2f, 1});
    auto& confetti = e.CreateObject("Confetti").AddComponent<ParticleSystem>();
    confetti.transform().localPosition = {0, 5, 2};
    confetti.looping = true;
    confetti.burstCount = 60;
    confetti.duration = 2.0f;
    confetti.startLifetime = 2.0f;
    confetti.gravity = 0.3f;
    confetti.startColor = {1, 0.9f, 0.2f, 1};
    if (!moving) return;
    confetti.Play();
    cam.gameObject().AddComponent<Sway>();
}

GameObject& Ui(Engine& e, GameObject& parent, const char* name, glm::vec2 at, glm::vec2 size) {
    GameObject& o = e.CreateObject(name, &parent);
    o.layer = "UI";
    o.transform().localPosition = glm::vec3(at, 0);
    o.AddComponent<RectTransform>().sizeDelta = size;
    return o;
}

Text& Label(Engine& e, GameObject& parent, const char* text, float size, glm::vec2 box) {
    auto& t = Ui(e, parent, "Label", {0, 0}, box).AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = {1, 1, 1, 1};
    return t;
}

// The gameplay panel: question, four answers with outline and shadow, a
// radial timer, three score badges, a progress bar and a title.
void BuildPanel(Engine& e) {
    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().sizeDelta = kReferenceResolution;
    GameObject& panel = Ui(e, canvas, "Panel", {0, -350}, {1000, 1100});
    panel.AddComponent<CanvasGroup>();
    panel.AddComponent<Image>().color = {0.05f, 0.05f, 0.15f, 0.6f};
    GameObject& q = Ui(e, panel, "Question", {0, 380}, {900, 260});
    q.AddComponent<Image>().color = {1, 1, 1, 1};
    Label(e, q, "Which country has the longest coastline in the world?", 56, {860, 240}).color = {0.1f, 0.1f, 0.2f, 1};
    const char* answers[] = {"Canada", "Norway", "Indonesia", "Australia"};
    for (int i = 0; i < 4; ++i) {
        GameObject& b = Ui(e, panel, "Answer", {0, 150.0f - i * 170.0f}, {820, 140});
        auto& sh = b.AddComponent<Shadow>();
        sh.effectDistance = {8, -8};
        auto& ol = b.AddComponent<Outline>();
        ol.effectColor = {1, 1, 1, 1};
        ol.effectDistance = {4, 4};
        b.AddComponent<Image>().color = {0.2f, 0.3f + 0.1f * i, 0.8f, 1};
        b.AddComponent<Button>();
        Label(e, b, answers[i], 64, {800, 120}).bold = true;
    }
    GameObject& timer = Ui(e, canvas, "Timer", {420, 820}, {160, 160});
    auto& ring = timer.AddComponent<Image>();
    ring.color = {1, 0.8f, 0.1f, 1};
    ring.fillMethod = Image::FillMethod::Radial360;
    Label(e, timer, "10.0", 60, {160, 160}).gameObject().AddComponent<Countdown>();
    for (int i = 0; i < 3; ++i) {
        GameObject& badge = Ui(e, canvas, "Score", {-380.0f + i * 260.0f, 620}, {220, 100});
        badge.AddComponent<Image>().color = {0, 0, 0, 0.5f};
        Label(e, badge, i == 0 ? "You 3" : i == 1 ? "Camille 2" : "Hugo 1", 44, {220, 100});
    }
    GameObject& bar = Ui(e, canvas, "Progress", {0, -930}, {1000, 40});
    auto& fill = bar.AddComponent<Image>();
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0.6f;
    Label(e, canvas, "QUESTION 3 / 5", 72, {1000, 120}).transform().localPosition = {0, 860, 0};
}

struct Percentiles {
    double median, p90, p99, worst;
};
Percentiles Summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * (ms.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.90), at(0.99), ms.back()};
}


void Report(benchmark::State& state, const std::vector<double>& frames) {
    Percentiles p = Summarise(frames);
    state.counters["median_ms"] = p.median;
    state.counters["p90_ms"] = p.p90;
    state.counters["p99_ms"] = p.p99;
    state.counters["worst_ms"] = p.worst;
}

WindowOptions SizeOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), ""};
}

struct OffscreenDriver {
    OffscreenDriver() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Canvas::SetReferenceResolution(kReferenceResolution);
    }
};

}  // namespace

static void BM_BareClearPresentLoop(benchmark::State& state) {
    OffscreenDriver driver;
    DesktopWindow window(SizeOf(state));
    std::vector<double> frames;
    for (auto _ : state) {
        auto f = BareFrames(window, 1);
        frames.push_back(f[0]);
    }
    Report(state, frames);
}
BENCHMARK(BM_BareClearPresentLoop)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

static void StudioFrames(benchmark::State& state, bool moving) {
    OffscreenDriver driver;
    DesktopWindow window(SizeOf(state));
    SceneRenderer renderer(window.renderer());
    renderer.SetHalfResolutionMotion(true);  // as the game's window does
    Engine e;
    e.SetSceneDefinition([moving](Engine& eng) {
        BuildStudio(eng, moving);
        BuildPanel(eng);
    });
    e.LoadScene();
    for (int i = 0; i < 30; ++i) e.Step(1.0f / 60.0f);  // confetti out
    std::vector<double> frames;
    double redrawn = 0;
    for (auto _ : state) {
        auto t0 = Wall::now();
        e.Step(1.0f / 60.0f);
        renderer.Render(e);
        window.Present();
        frames.push_back(Ms(t0, Wall::now()));
        redrawn += renderer.redrawnShare();
    }
    Report(state, frames);
    // The bare loop in the same window, same run, for the ratio.
    double bare = Summarise(BareFrames(window, 600)).median;
    state.counters["bare_median_ms"] = bare;
    state.counters["vs_bare"] = Summarise(frames).median / bare;
    state.counters["redrawn_share"] = redrawn / static_cast<double>(frames.size());
}

static void BM_StudioFrameDuringAQuestion(benchmark::State& state) { StudioFrames(state, false); }
BENCHMARK(BM_StudioFrameDuringAQuestion)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->MinTime(3.0);

static void BM_StudioFrameAllMoving(benchmark::State& state) { StudioFrames(state, true); }
BENCHMARK(BM_StudioFrameAllMoving)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// From nothing to the first picture presented: window, renderer, scene load,
// one engine step, fonts and text rasterised, present.
static void BM_StartToFirstFrame(benchmark::State& state) {
    OffscreenDriver driver;
    std::vector<double> starts;
    for (auto _ : state) {
        auto t0 = Wall::now();
        DesktopWindow window(SizeOf(state));
        SceneRenderer renderer(window.renderer());
        Engine e;
        e.SetSceneDefinition([](Engine& eng) {
            BuildStudio(eng, true);
            BuildPanel(eng);
        });
        e.LoadScene();
        e.Step(1.0f / 60.0f);
        renderer.Render(e);
        window.Present();
        starts.push_back(Ms(t0, Wall::now()));
    }
    Percentiles p = Summarise(starts);
    state.counters["median_ms"] = p.median;
    state.counters["worst_ms"] = *std::max_element(starts.begin(), starts.end());
}
BENCHMARK(BM_StartToFirstFrame)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->Iterations(20);
