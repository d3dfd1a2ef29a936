#pragma once
// SDL events to engine input: the left mouse button and the first finger
// become pointer presses, moves and releases in canvas units; keys become
// key downs and ups (repeats dropped, unknown keys ignored); closing the
// window asks the engine to quit.
#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include "platform/desktop/viewport.h"

namespace engine {
class Engine;
}

namespace engine::desktop {

class InputTranslator {
public:
    // `outputPerWindowUnit`: pixels per window coordinate (high-density
    // screens); `outputSize`: the drawing surface, for finger positions.
    void Handle(const SDL_Event& event, Engine& engine, const Viewport& viewport, glm::vec2 outputPerWindowUnit,
                glm::vec2 outputSize);

private:
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
};

}  // namespace engine::desktop
