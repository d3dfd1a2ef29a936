/*
 * Turns SDL controller events into queued engine button changes, and haptic kinds into rumble.
 * Handle opens and closes pads as they come and go, keeps them by instance id and refreshes the
 * engine's pad count after each controller event. Buttons are queued directly, while left stick
 * motion goes through Stick, which compares it with the direction stored for that pad and queues a
 * change only when the direction differs. Haptics run the other way: PatternFor turns a kind into
 * motor strengths and a length, and Rumble sends these to the open pads.
 */
#include "platform/desktop/gamepads.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"

namespace engine::desktop {

namespace {
// The stick counts as pushed past 60% and let go under 30%, so resting
// noise near the threshold does not repeat presses.
constexpr int kPush = 19660;
constexpr int kRelease = 9830;

// Returns false and leaves `out` unset for a button not listed here, so the caller must test the
// result before it reads `out`.
bool MapButton(Uint8 sdl, GamepadButton& out) {
    switch (sdl) {
    case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DPadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DPadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DPadRight; return true;
    default: return false;
    }
}

void Queue(Engine& e, GamepadButton b, bool down) { e.input().queuedButtons.emplace_back(b, down); }
}  // namespace

Gamepads::Gamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Gamepads: game controllers unavailable (") + SDL_GetError() + ")");
        return;
    }
    // SDL counts subsystem starts, so the destructor may quit the subsystem only if this start
    // succeeded.
    started_ = true;
}

Gamepads::~Gamepads() {
    // The controllers are closed while their subsystem is still running; quitting comes after.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::Handle(const SDL_Event& ev, Engine& engine) {
    switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // `which` is a device index here; the pad is known by its instance id.
        SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which);
        if (!c) break;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // Opening a pad that is already open returns the same controller with one more reference.
        // The close gives back that extra reference, and the stored pad stays open.
        if (pads_.count(id)) {
            SDL_GameControllerClose(c);  // SDL reports pads present at start-up twice at most
            break;
        }
        pads_[id].controller = c;
        const char* name = SDL_GameControllerName(c);
        Log::Info(std::string("Gamepads: connected ") + (name ? name : "a controller"));
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        // Unlike in the added event, `which` is the instance id here, so it matches the map's key.
        auto it = pads_.find(ev.cdevice.which);
        if (it == pads_.end()) break;
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
        Log::Info("Gamepads: a controller was disconnected");
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        GamepadButton b;
        // The sending pad is not looked up: buttons of all pads end up in one queue.
        if (MapButton(ev.cbutton.button, b)) Queue(engine, b, ev.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = pads_.find(ev.caxis.which);
        if (it != pads_.end()) Stick(it->second, SDL_GameControllerAxis(ev.caxis.axis), ev.caxis.value, engine);
        break;
    }
    default: return false;
    }
    engine.input().gamepads = count();
    return true;
}

// Treats one stick axis as a pair of D-pad buttons. On the x axis, 20000 presses DPadRight, a fall
// to 15000 changes nothing because it lies between the two thresholds, and 9000 releases it.
void Gamepads::Stick(Pad& pad, SDL_GameControllerAxis axis, int value, Engine& engine) {
    int* dir = nullptr;
    GamepadButton neg, pos;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        dir = &pad.stickX;
        neg = GamepadButton::DPadLeft;
        pos = GamepadButton::DPadRight;
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {  // SDL's y grows downwards
        dir = &pad.stickY;
        neg = GamepadButton::DPadUp;
        pos = GamepadButton::DPadDown;
    } else {
        return;
    }
    int now = *dir;
    if (value >= kPush) now = 1;
    else if (value <= -kPush) now = -1;
    else if (std::abs(value) < kRelease) now = 0;
    if (now == *dir) return;
    // The old direction is released before the new one is pressed, so a stick thrown from right to
    // left in one event does not leave both buttons down.
    if (*dir) Queue(engine, *dir < 0 ? neg : pos, false);
    if (now) Queue(engine, now < 0 ? neg : pos, true);
    *dir = now;
}

void Gamepads::Rumble(float low, float high, int ms) {
    // Strengths are clamped before scaling, since a value above 1 would not fit the 16-bit motor
    // range. For example, 0.25 becomes 16384 of 65535.
    auto motor = [](float v) { return static_cast<Uint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 0xFFFF)); };
    for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad.controller, motor(low), motor(high), Uint32(ms));
}

RumblePattern PatternFor(HapticType type) {
    switch (type) {
    case HapticType::Selection: return {0.0f, 0.25f, 30};
    case HapticType::LightImpact: return {0.15f, 0.35f, 40};
    case HapticType::MediumImpact: return {0.4f, 0.55f, 70};
    case HapticType::HeavyImpact: return {0.9f, 0.7f, 120};
    case HapticType::Success: return {0.3f, 0.8f, 160};
    case HapticType::Warning: return {0.6f, 0.4f, 220};
    case HapticType::Failure: return {1.0f, 0.3f, 320};
    }
    // Reached only by a value outside the listed kinds; the default pattern has zero strength and
    // zero length.
    return {};
}

void GamepadHaptics::Play(HapticType type) {
    if (pads_.count() == 0) return;
    RumblePattern p = PatternFor(type);
    pads_.Rumble(p.low, p.high, p.ms);
}

}  // namespace engine::desktop
