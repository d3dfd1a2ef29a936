#pragma once
// Small scenes of real screen components for the screens tests, run on the
// simulated clock.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/services/services.h"
#include "platform/ui.h"
#include "screens/ui_controller.h"
#include "screens/ui_panel.h"
#include "screens/ui_panel_animation.h"

constexpr float kFrame = 1.0f / 60.0f;

// Records every show and hide call with its duration.
class RecordingAnimation : public engine::Behaviour<RecordingAnimation, UIPanelAnimation> {
public:
    std::vector<std::pair<std::string, float>> calls;
    void ShowAnimation(float d) override { calls.emplace_back("show", d); }
    void HideAnimation(float d) override { calls.emplace_back("hide", d); }
};

struct ScreenTest : ::testing::Test {
    engine::Engine engine;
    engine::RecordingServices services = engine::Services::UseRecordingDoubles();

    ScreenTest() {
        engine::PlayerPrefs::DeleteAll();
        engine::Random::InitState(1234);
        engine::Log::SetStderr(false);
    }
    ~ScreenTest() override { engine::Log::SetStderr(true); }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    // Steps until `seconds` of real time have passed since the call.
    void Run(float seconds) {
        double end = engine::Time::unscaledTime() + seconds - 1e-4;
        while (engine::Time::unscaledTime() < end) engine.Step(kFrame);
    }

    // A panel object with its group, under `parent`, starting shown.
    template <class P = UIPanel>
    static P& MakePanel(engine::Engine& e, engine::GameObject& parent, UIPanelName name) {
        auto& o = e.CreateObject(ToString(name), &parent);
        o.AddComponent<engine::RectTransform>();
        o.AddComponent<engine::CanvasGroup>();
        auto& panel = o.AddComponent<P>();
        panel.PanelName = name;
        return panel;
    }
    static UIController& MakeController(engine::Engine& e, engine::GameObject& canvas) {
        return e.CreateObject("UIController", &canvas).AddComponent<UIController>();
    }
    static float Alpha(UIPanel& p) { return p.Group()->alpha; }
    static bool Active(UIPanel& p) { return p.gameObject().activeSelf(); }
};
