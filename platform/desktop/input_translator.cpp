/*
 * Translates one SDL event at a time into engine input: pointer phases, key changes and typed text
 * are queued, and closing the window asks the engine to quit. Positions are first scaled to output
 * pixels and then taken through the viewport to canvas units. The state kept between calls is the
 * finger that holds the pointer, so a touch must go through the same translator from press to
 * release.
 */
#include "platform/desktop/input_translator.h"

#include "platform/desktop/key_mapping.h"
#include "platform/engine.h"

namespace engine::desktop {

namespace {
void Pointer(Engine& e, PointerPhase phase, glm::vec2 canvas) { e.input().queuedPointer.push_back({phase, canvas}); }
}  // namespace

void InputTranslator::Handle(const SDL_Event& ev, Engine& engine, const Viewport& vp, glm::vec2 perUnit,
                             glm::vec2 outputSize) {
    auto mouse = [&](int x, int y) { return vp.PixelToCanvas(glm::vec2(x, y) * perUnit); };
    // SDL gives finger positions as fractions of the window, not in window units like the mouse: x
    // = 0.5 on an output 1920 pixels wide is pixel 960.
    auto finger = [&](float x, float y) { return vp.PixelToCanvas(glm::vec2(x, y) * outputSize); };
    switch (ev.type) {
        case SDL_QUIT: engine.RequestQuit(); break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) engine.RequestQuit();
            break;
        // Touches arrive as finger events; SDL's mouse copies of them are dropped.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            Pointer(engine, ev.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                    mouse(ev.button.x, ev.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID) Pointer(engine, PointerPhase::Move, mouse(ev.motion.x, ev.motion.y));
            break;
        case SDL_FINGERDOWN:
            if (fingerDown_) break;  // one pointer: later fingers are ignored
            fingerDown_ = true;
            finger_ = ev.tfinger.fingerId;
            Pointer(engine, PointerPhase::Down, finger(ev.tfinger.x, ev.tfinger.y));
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Only the finger that pressed may move or release the pointer. Once it lifts, a
            // finger that was ignored does not take over; the next press does.
            if (!fingerDown_ || ev.tfinger.fingerId != finger_) break;
            if (ev.type == SDL_FINGERUP) fingerDown_ = false;
            Pointer(engine, ev.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move,
                    finger(ev.tfinger.x, ev.tfinger.y));
            break;
        case SDL_TEXTINPUT:
            // Text is dropped unless the engine is taking typed input. One event may carry several
            // UTF-8 bytes, so it is appended whole.
            if (engine.input().typingText) engine.input().queuedText += ev.text.text;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (ev.key.repeat) break;
            KeyCode k = MapSdlKey(ev.key.keysym.sym);
            // While typing, a character key can arrive twice: here as a key change and through
            // SDL_TEXTINPUT as text.
            if (k != KeyCode::None) engine.input().queuedKeys.emplace_back(k, ev.type == SDL_KEYDOWN);
            break;
        }
        default: break;
    }
}

}  // namespace engine::desktop
