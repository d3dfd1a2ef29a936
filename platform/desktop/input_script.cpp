/*
 * Turns a text of timed events into a time-ordered list and replays that list into an engine's
 * input queues. Parsing goes line by line: the comment is cut, the rest is split into words, and a
 * LineParser fills one ScriptEvent; the first bad line discards the whole script and leaves only
 * an error. In play, Feed first moves the gestures under way and then starts the events newly due.
 * Keys and pad buttons go straight to the queues, while presses, taps and drags queue a pointer
 * down and stay in a list until a later Feed releases them.
 */
#include "platform/desktop/input_script.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/engine.h"
#include "platform/ui.h"

namespace engine::desktop {

namespace {
// A comment starts with '#' at the start of the line or after a blank, so
// object names may still contain the character.
std::string StripComment(const std::string& line) {
    // "press Item#3" is kept whole, while "press Play # start" becomes "press Play " with a
    // trailing blank, which Rest trims.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) return line.substr(0, i);
    return line;
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Times and points are plain decimals: "nan" and "inf" are refused, and so is
// anything a float (the canvas's points) or the clock could not use.
constexpr double kLargestNumber = 1e9;

// The whole word must be a number: "1.5s" is refused because parsing stops before the "s". `out`
// may have been written even then, so callers use it only after a true result.
bool Number(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
#ifdef __EMSCRIPTEN__
    // The browser's C++ library reads no floating-point from_chars: strtod
    // (the "C" locale there) with what from_chars would refuse refused.
    if (word.empty() || word.find_first_of(" \t\n+xX") != std::string::npos) return false;
    char* stop = nullptr;
    out = std::strtod(word.c_str(), &stop);
    return stop == end && std::isfinite(out) && std::abs(out) <= kLargestNumber;
#else
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && std::abs(out) <= kLargestNumber;
#endif
}

// Everything after the first two words, trimmed: the object name of a press.
std::string Rest(const std::string& s) {
    // Reads the raw text again instead of joining the split words, so that spaces inside a name
    // survive: "1.5 press Play  Button" keeps both blanks.
    std::istringstream in(s);
    std::string skip;
    in >> skip >> skip;
    std::string rest;
    std::getline(in, rest);
    // LoadInputScript reads in binary mode, so lines of a file with CRLF endings still carry the
    // carriage return, which would spoil the comparison of names.
    size_t a = rest.find_first_not_of(" \t"), b = rest.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : rest.substr(a, b - a + 1);
}

// Parses one line: w[0] is the time, w[1] the verb, the rest its arguments. `text` is a reference,
// so the string must outlive the parser. Errors carry no line number here; ParseInputScript adds
// it.
struct LineParser {
    const std::string& text;
    std::vector<std::string> w;
    ScriptEvent e;
    std::string error;

    // The constant false lets callers write `condition || Fail(...)`, which sets the error only
    // when the condition does not hold.
    bool Fail(const std::string& why) {
        error = why;
        return false;
    }
    // The count must match exactly, so extra words are errors too: a drag has five numbers and
    // thus seven words. `out` needs room for `count` values.
    bool Numbers(size_t count, double* out) {
        if (w.size() != 2 + count) return false;
        for (size_t i = 0; i < count; ++i)
            if (!Number(w[2 + i], out[i])) return false;
        return true;
    }
    bool Parse() {
        if (w.size() < 2) return Fail("expected '<seconds> <press|tap|down|up|drag> ...'");
        if (!Number(w[0], e.time) || e.time < 0) return Fail("'" + w[0] + "' is not a time in seconds");
        const std::string& verb = w[1];
        double v[5];
        if (verb == "press") {
            e.kind = ScriptEvent::Kind::Press;
            e.objectName = Rest(text);
            return !e.objectName.empty() || Fail("press needs an object name");
        }
        if (verb == "tap") {
            e.kind = ScriptEvent::Kind::Tap;
            if (!Numbers(2, v)) return Fail("tap needs '<x> <y>' in canvas units");
            // Equal ends mark a gesture that does not move, so Advance queues no moves for it.
            e.from = e.to = {v[0], v[1]};
            return true;
        }
        if (verb == "drag") {
            e.kind = ScriptEvent::Kind::Drag;
            // v[4] is read only once Numbers has filled it. A duration of 0 is accepted: the next
            // Feed then jumps to the end point and releases.
            if (!Numbers(5, v) || v[4] < 0) return Fail("drag needs '<x1> <y1> <x2> <y2> <seconds>'");
            e.from = {v[0], v[1]};
            e.to = {v[2], v[3]};
            e.duration = v[4];
            return true;
        }
        if (verb == "down" || verb == "up") {
            e.kind = verb == "down" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
            if (w.size() != 3) return Fail(verb + " needs one key name");
            e.key = KeyFromName(w[2]);
            return e.key != KeyCode::None || Fail("unknown key name '" + w[2] + "'");
        }
        if (verb == "pad") {
            e.kind = ScriptEvent::Kind::Pad;
            if (w.size() != 3) return Fail("pad needs one gamepad button name");
            // Relies on the buttons being numbered without gaps from 0 to DPadRight; one added
            // after DPadRight would not be found.
            for (int b = 0; b <= int(GamepadButton::DPadRight); ++b)
                if (ButtonName(GamepadButton(b)) == w[2]) {
                    e.button = GamepadButton(b);
                    return true;
                }
            return Fail("unknown gamepad button '" + w[2] + "'");
        }
        return Fail("unknown event '" + verb + "' (press, tap, down, up, drag or pad)");
    }
};
}  // namespace

InputScript ParseInputScript(const std::string& text) {
    InputScript script;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count as well, so that reported numbers match the file.
        ++number;
        std::string body = StripComment(line);
        LineParser p{body, Words(body), {}, {}};
        if (p.w.empty()) continue;
        if (!p.Parse()) {
            script.events.clear();
            script.error = "line " + std::to_string(number) + ": " + p.error;
            return script;
        }
        p.e.line = number;
        script.events.push_back(p.e);
    }
    // Feed stops at the first event not yet due, so it needs this order. The stable sort keeps a
    // key's down before its up when both have the same time.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return script;
}

InputScript LoadInputScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        InputScript s;
        s.error = "cannot read " + path;
        return s;
    }
    std::ostringstream all;
    all << in.rdbuf();
    return ParseInputScript(all.str());
}

namespace {
// Depth first, a parent before its children. An inactive or dying object hides its whole subtree;
// one with the right name but no rectangle does not end the search.
bool FindIn(GameObject& o, const std::string& name, glm::vec2& point) {
    if (!o.activeSelf() || o.IsDestroying()) return false;
    if (o.name == name)
        if (auto* rect = o.GetComponent<RectTransform>()) {
            point = rect->CanvasCenter();
            return true;
        }
    for (auto& child : o.children())
        if (FindIn(*child, name, point)) return true;
    return false;
}

void QueuePointer(Engine& engine, PointerPhase phase, glm::vec2 p) { engine.input().queuedPointer.push_back({phase, p}); }
}  // namespace

bool FindPressPoint(Engine& engine, const std::string& name, glm::vec2& point) {
    for (auto& root : engine.roots())
        if (FindIn(*root, name, point)) return true;
    return false;
}

// Keys and pad buttons return from the switch; pointer events break out of it to share the press
// at the end. A named object is looked up only now, when the event is due, and its point then
// stays fixed even if the object moves.
void ScriptPlayer::Start(Engine& engine, const ScriptEvent& e) {
    using K = ScriptEvent::Kind;
    switch (e.kind) {
        case K::KeyDown: engine.input().queuedKeys.emplace_back(e.key, true); return;
        case K::KeyUp: engine.input().queuedKeys.emplace_back(e.key, false); return;
        case K::Pad:
            engine.input().queuedButtons.emplace_back(e.button, true);
            engine.input().queuedButtons.emplace_back(e.button, false);
            return;
        case K::Press: {
            glm::vec2 p;
            if (!FindPressPoint(engine, e.objectName, p)) {
                problems_.push_back("line " + std::to_string(e.line) + ": no active object named '" + e.objectName +
                                    "' with a rectangle");
                return;
            }
            gestures_.push_back({p, p, e.time, e.time});
            break;
        }
        case K::Tap: gestures_.push_back({e.from, e.to, e.time, e.time}); break;
        case K::Drag: gestures_.push_back({e.from, e.to, e.time, e.time + e.duration}); break;
    }
    // Each case that breaks out of the switch has just added a gesture, so back() is the new one.
    QueuePointer(engine, PointerPhase::Down, gestures_.back().from);
}

// Gestures started in earlier frames move on, and end (released one frame
// after their press at the earliest, so the press is seen held).
void ScriptPlayer::Advance(Engine& engine, double now) {
    for (auto it = gestures_.begin(); it != gestures_.end();) {
        const Gesture& g = *it;
        bool moves = g.from != g.to;
        if (now >= g.release) {
            // Frames rarely fall on the release time, so the pointer is brought to the exact end
            // before it is let go.
            if (moves) QueuePointer(engine, PointerPhase::Move, g.to);
            QueuePointer(engine, PointerPhase::Up, g.to);
            it = gestures_.erase(it);
            continue;
        }
        if (moves) {
            // `now` is before the release here, so the division is never by zero. A drag from (0,
            // 0) to (300, 0) starting at 3 s and lasting 0.5 s gives f = 0.2 at 3.1 s, the point
            // (60, 0).
            float f = static_cast<float>((now - g.start) / (g.release - g.start));
            QueuePointer(engine, PointerPhase::Move, glm::mix(g.from, g.to, f));
        }
        ++it;
    }
}

void ScriptPlayer::Feed(Engine& engine, double now) {
    // Must come before the new events start: a tap's release time equals its start, so advancing
    // afterwards would release it in the frame of its press.
    Advance(engine, now);
    constexpr double kSlack = 1e-6;  // frame times summed in floating point
    while (next_ < script_.events.size() && script_.events[next_].time <= now + kSlack)
        Start(engine, script_.events[next_++]);
}

// The last event having started is not enough: a drag may still be waiting for its release.
bool ScriptPlayer::finished() const { return next_ == script_.events.size() && gestures_.empty(); }

}  // namespace engine::desktop
