/*
 * Gives reward tests a small scene in which time passes when the test steps it. The services are
 * switched to recording doubles as the fixture is constructed. A test then builds the panel
 * controller and the service with MakeService, adds buttons with MakeButton and brings a video up
 * with StartWithVideo. Frame moves services and engine forward by the same step, and AdCalls and
 * Events count what reached the doubles. Preferences and the static button list outlive a fixture,
 * so both are cleared before and after a test.
 */
#pragma once
// A bare scene for the rewarded videos: the video service on recording
// doubles, a panel controller holding the loading lock, and buttons that
// count their rewards. Frames run on the simulated clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/services/services.h"
#include "rewards/monetization_manager.h"
#include "rewards/rewarded_button.h"
#include "screens/ui_controller.h"
#include "services/gdpr_manager.h"

struct CountingButton : engine::Behaviour<CountingButton, RewardedButton> {
    int collected = 0;
    int closed = 0;
    void CollectReward() override {
        RewardedButton::CollectReward();
        ++collected;
    }
    void RewardedClosed() override {
        RewardedButton::RewardedClosed();
        ++closed;
    }
};

class RewardsFixture : public ::testing::Test {
public:
    engine::Engine engine;
    // Declared after the engine, so the engine already exists when the doubles are installed.
    engine::RecordingServices services = engine::Services::UseRecordingDoubles();
    MonetizationManager* mm = nullptr;
    engine::GameObject* lock = nullptr;

    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        MonetizationManager::rewardedButtons.clear();
    }
    void TearDown() override {
        engine::PlayerPrefs::DeleteAll();
        MonetizationManager::rewardedButtons.clear();
    }

    void Frame(float dt = 1.0f / 60.0f) {
        engine::Services::Update(dt);
        engine::Engine::Get().Step(dt);
    }
    void Seconds(float s) {
        // Rounds to the nearest whole frame: 0.55 s gives 0.55 * 60 + 0.5 = 33.5, cut to 33
        // frames.
        for (int i = 0, n = static_cast<int>(s * 60.0f + 0.5f); i < n; ++i) Frame();
    }

    // The service (started at the first frame) and the panel controller.
    MonetizationManager& MakeService(bool enable = true, bool testMode = false, const std::string& unit = "unit-1") {
        auto& ui = engine::Engine::Get().CreateObject("UIController").AddComponent<UIController>();
        lock = &engine::Engine::Get().CreateObject("Lock");
        ui.RewardedLoadingLockGo = lock;
        auto& m = engine::Engine::Get().CreateObject("MonetizationManager").AddComponent<MonetizationManager>();
        // These values are set before the first frame, which is when the service starts and can
        // read them.
        m.EnableMonetisation = enable;
        m.TEST_MODE = testMode;
        m.rewardedAdUnitId = unit;
        m.sdkKey = std::string(86, 'k');
        mm = &m;
        return m;
    }

    CountingButton& MakeButton(const std::string& placement = "Triple", bool multiUse = false) {
        auto& b = engine::Engine::Get().CreateObject("Button" + placement).AddComponent<CountingButton>();
        b.placementId = placement;
        b.multiUse = multiUse;
        return b;
    }

    // Starts the service and lets the network report itself started with a
    // video ready.
    void StartWithVideo() {
        // The service has to be started by a frame before the network reports to it.
        Frame();
        services.adMediation->FireStarted(engine::ConsentApplies::DoesNotApply);
        services.adMediation->ready = true;
        Seconds(0.55f);
    }

    int CountCalls(const std::vector<std::string>& calls, const std::string& prefix) const {
        // A match at position 0 is a starts-with test, so the prefix may leave out a call's
        // arguments.
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    int AdCalls(const std::string& prefix) const { return CountCalls(services.adMediation->calls, prefix); }
    int Events(const std::string& prefix) const { return CountCalls(services.analytics->calls, prefix); }
};
