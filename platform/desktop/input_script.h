#pragma once
// Scripted input: timed events replayed on the clock of a window run.
//
//   # comment (also after an event, following a blank)
//   1.5  press Play Button        press and release at the centre of the named object
//   2    tap 120 -300             press and release at a canvas point
//   2.5  down Return              key down / up, by the engine's key names
//   2.6  up Return
//   3    drag 0 0 300 0 0.5       press at (0, 0), slide to (300, 0) over 0.5 s, release
//
// Times are seconds from the start of the run; points are canvas units
// (origin at the screen centre, y up).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input.h"

namespace engine {
class Engine;
}

namespace engine::desktop {

struct ScriptEvent {
    enum class Kind { Press, Tap, KeyDown, KeyUp, Drag, Pad };
    double time = 0.0;
    int line = 0;
    Kind kind = Kind::Tap;
    std::string objectName;   // Press
    GamepadButton button = GamepadButton::A;  // Pad: pressed and released in one frame
    glm::vec2 from{0.0f};     // Tap, Drag
    glm::vec2 to{0.0f};       // Drag
    double duration = 0.0;    // Drag
    KeyCode key = KeyCode::None;
};

struct InputScript {
    std::vector<ScriptEvent> events;  // in time order (ties: file order)
    std::string error;                // "line N: ..." when the text is malformed
    bool ok() const { return error.empty(); }
};

InputScript ParseInputScript(const std::string& text);
// Reads and parses a file; an unreadable file is reported in `error`.
InputScript LoadInputScript(const std::string& path);

// Feeds a script's events to an engine frame by frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}

    // Queues every event due by `now` (seconds of the run, the time the
    // coming frame will reach), and the moves and releases of events under way.
    void Feed(Engine& engine, double now);
    bool finished() const;
    // Events that could not be played ("line N: no active object ...").
    const std::vector<std::string>& problems() const { return problems_; }

private:
    struct Gesture {  // a press held until `release`, moving from `from` to `to`
        glm::vec2 from, to;
        double start, release;
    };
    void Start(Engine& engine, const ScriptEvent& e);
    void Advance(Engine& engine, double now);

    InputScript script_;
    size_t next_ = 0;
    std::vector<Gesture> gestures_;
    std::vector<std::string> problems_;
};

// The centre of the first active object with that name and a rectangle,
// in hierarchy order; false when there is none.
bool FindPressPoint(Engine& engine, const std::string& name, glm::vec2& point);

}  // namespace engine::desktop
