// Game controllers through SDL's virtual joystick: hot plugging, buttons and
// the stick as engine input, rumble patterns for the haptics.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <set>
#include <vector>

#include "platform/desktop/gamepads.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/services/services.h"
#include "services/settings.h"
#include "services/vibration_manager.h"

namespace {

using engine::GamepadButton;
using engine::HapticType;
using engine::Input;
using engine::desktop::Gamepads;

// Drives the desktop gamepad code from end to end without hardware. A virtual SDL joystick
// supplies presses and stick moves, and its rumble callback records what the haptics send back.
// The fixture's Pump hands SDL's queued events to Gamepads and then steps the engine one frame,
// during which the probe component notes which buttons went down. Each test must attach the pad
// and pump once before it uses Button or Axis. Preferences and services are global state, so the
// fixture resets them around the tests.
struct Rumble {
    Uint16 low, high;
};

// SDL keeps this object's address as the callback's userdata, so it must not move or be destroyed
// while attached.
struct VirtualPad {
    std::vector<Rumble> rumbles;
    SDL_JoystickID id = -1;
    SDL_Joystick* joystick = nullptr;

    static int OnRumble(void* self, Uint16 low, Uint16 high) {
        static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
        return 0;
    }

    // A failed ASSERT leaves only this function, not the calling test; joystick stays null if
    // attaching or opening fails, which TearDown checks.
    void Attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        desc.userdata = this;
        desc.Rumble = &OnRumble;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        // The instance id stays with the device, while the index can shift as others come and go.
        id = SDL_JoystickInstanceID(joystick);
    }
    void Detach() {
        SDL_JoystickClose(joystick);
        // Null marks the pad as gone, so TearDown does not detach it a second time.
        joystick = nullptr;
        // Detaching takes a device index, so the current one is looked up from the instance id.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
};

// Buttons that went down in the last frame, as a component sees them.
class DownProbe : public engine::Behaviour<DownProbe> {
public:
    std::set<GamepadButton> down;
    void Update() override {
        // Without the clear, a press from an earlier frame would still look new.
        down.clear();
        // Covers values 0 through DPadRight; a button placed after it in the enum would go unseen.
        for (int b = 0; b <= int(GamepadButton::DPadRight); ++b)
            if (Input::GetButtonDown(GamepadButton(b))) down.insert(GamepadButton(b));
    }
};

struct GamepadTest : ::testing::Test {
    engine::Engine engine;
    DownProbe* probe = nullptr;
    std::unique_ptr<Gamepads> pads;
    VirtualPad pad;
    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        pads = std::make_unique<Gamepads>();
        // Loading the scene runs this and sets probe, which WentDown dereferences.
        engine.SetSceneDefinition([this](engine::Engine& e) { probe = &e.CreateObject("Probe").AddComponent<DownProbe>(); });
        engine.LoadScene();
        engine.Step(1.0f / 60.0f);
    }
    bool WentDown(GamepadButton b) const { return probe->down.count(b) > 0; }
    void TearDown() override {
        if (pad.joystick) pad.Detach();
        // Runs before pads is reset, because Pump calls into pads for each event, including the
        // pad's removal.
        Pump();
        pads.reset();
        engine::PlayerPrefs::DeleteAll();
        engine::Services::UseDesktop();
    }
    // SDL's events to the pads, then one engine frame.
    void Pump() {
        // Virtual button and axis values become events only when SDL pumps. Handling them before
        // the step lets a press show up in the same frame.
        SDL_PumpEvents();
        for (SDL_Event ev; SDL_PollEvent(&ev);) pads->Handle(ev, engine);
        engine.Step(1.0f / 60.0f);
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pad.joystick, b, down ? 1 : 0);
        Pump();
    }
    // Values run from -32768 to 32767; negative is left or up.
    void Axis(SDL_GameControllerAxis a, Sint16 v) {
        SDL_JoystickSetVirtualAxis(pad.joystick, a, v);
        Pump();
    }
};

TEST_F(GamepadTest, HotPluggedPadIsCountedAndItsButtonsAreEngineButtons) {
    engine::LogCapture log;
    pad.Attach();
    Pump();
    EXPECT_EQ(pads->count(), 1);
    EXPECT_EQ(Input::gamepadCount(), 1);
    EXPECT_TRUE(log.Contains("Gamepads: connected"));

    Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(WentDown(GamepadButton::A));
    EXPECT_TRUE(Input::GetButton(GamepadButton::A));
    // Nothing changes on the pad here, so this frame tells a held button from a new press.
    Pump();
    EXPECT_FALSE(WentDown(GamepadButton::A));  // down for one frame only
    EXPECT_TRUE(Input::GetButton(GamepadButton::A));
    Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_FALSE(Input::GetButton(GamepadButton::A));
    Button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_TRUE(WentDown(GamepadButton::B));
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_TRUE(WentDown(GamepadButton::DPadLeft));

    pad.Detach();
    Pump();
    EXPECT_EQ(pads->count(), 0);
    EXPECT_EQ(Input::gamepadCount(), 0);
}

TEST_F(GamepadTest, LeftStickActsAsADPadWithoutRepeatsNearTheThreshold) {
    pad.Attach();
    Pump();
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);  // pushed down
    EXPECT_TRUE(WentDown(GamepadButton::DPadDown));
    // About 46% of full travel, after 92% at 30000. The direction must stay held here without a
    // second press, so the release point has to lie below 15000.
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 15000);  // eased off, still past the release point
    EXPECT_FALSE(WentDown(GamepadButton::DPadDown));
    EXPECT_TRUE(Input::GetButton(GamepadButton::DPadDown));
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_FALSE(Input::GetButton(GamepadButton::DPadDown));
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    EXPECT_TRUE(WentDown(GamepadButton::DPadLeft));
    // No centred value comes between, so one frame must carry both the release and the new press.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);  // straight across: left lets go, right goes down
    EXPECT_FALSE(Input::GetButton(GamepadButton::DPadLeft));
    EXPECT_TRUE(WentDown(GamepadButton::DPadRight));
}

TEST_F(GamepadTest, HapticsRumbleThePadStrongerAndLongerByKindAndFollowTheSwitch) {
    auto haptics = std::make_unique<engine::desktop::GamepadHaptics>(*pads);
    // Ownership moves to Services below, so the raw pointer serves only for the call before that.
    auto* h = haptics.get();
    h->Play(HapticType::HeavyImpact);  // no pad yet: nothing, and no failure
    engine::Services::Get().haptics = std::move(haptics);
    pad.Attach();
    Pump();

    VibrationManager::VibrateLight();
    VibrationManager::VibrateHeavy();
    // Stops the test here on a wrong count, since the next lines index both entries.
    ASSERT_EQ(pad.rumbles.size(), 2u);
    EXPECT_LT(pad.rumbles[0].low, pad.rumbles[1].low);
    // The Uint16 values are promoted to int, so the sum cannot wrap: at most 65535 + 65535 =
    // 131070.
    EXPECT_GT(pad.rumbles[0].low + pad.rumbles[0].high, 0);
    UserConfig::SetVibration(false);
    VibrationManager::VibrateHeavy();
    // Still the two earlier rumbles: with the switch off, the heavy call must not reach the pad.
    EXPECT_EQ(pad.rumbles.size(), 2u);

    // Every kind differs from the others in strength or length; impacts grow.
    using engine::desktop::PatternFor;
    const HapticType kinds[] = {HapticType::Selection, HapticType::Success,      HapticType::Warning,
                                HapticType::Failure,   HapticType::LightImpact, HapticType::MediumImpact,
                                HapticType::HeavyImpact};
    // Seven kinds give 49 pairs, less 7 of a kind with itself: 42 checks, each pair seen in both
    // orders.
    for (auto a : kinds)
        for (auto b : kinds)
            if (a != b) {
                auto pa = PatternFor(a), pb = PatternFor(b);
                // One differing field is enough, so two kinds may share strengths if their lengths
                // differ.
                EXPECT_FALSE(pa.low == pb.low && pa.high == pb.high && pa.ms == pb.ms);
            }
    EXPECT_LT(PatternFor(HapticType::LightImpact).ms, PatternFor(HapticType::MediumImpact).ms);
    EXPECT_LT(PatternFor(HapticType::MediumImpact).ms, PatternFor(HapticType::HeavyImpact).ms);
}

}  // namespace
