#pragma once
// Game controllers through SDL's game controller API: hot-plugged pads are
// opened and closed as they come and go, their buttons (and the left stick,
// as a D-pad) become the engine's gamepad buttons, and they rumble for the
// haptics. Without a controller everything here is silent.
#include <SDL2/SDL.h>

#include <map>

#include "platform/input.h"
#include "platform/services/haptics.h"

namespace engine {
class Engine;
}

namespace engine::desktop {

class Gamepads {
public:
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Takes the controller events (true when the event was one) and tells the
    // engine the number of connected pads.
    bool Handle(const SDL_Event& event, Engine& engine);
    int count() const { return static_cast<int>(pads_.size()); }
    // Both motors of every pad for `ms` milliseconds (0..1 strengths).
    void Rumble(float low, float high, int ms);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        int stickX = 0, stickY = 0;  // -1, 0, 1: where the left stick points
    };
    void Stick(Pad& pad, SDL_GameControllerAxis axis, int value, Engine& engine);

    bool started_ = false;
    std::map<SDL_JoystickID, Pad> pads_;
};

// A rumble per haptic kind: impacts are short, light to heavy; success,
// warning and failure are longer and stronger in that order.
struct RumblePattern {
    float low = 0.0f, high = 0.0f;  // motor strengths 0..1
    int ms = 0;
};
RumblePattern PatternFor(HapticType type);

class GamepadHaptics : public Haptics {
public:
    explicit GamepadHaptics(Gamepads& pads) : pads_(pads) {}
    void Play(HapticType type) override;

private:
    Gamepads& pads_;
};

}  // namespace engine::desktop
