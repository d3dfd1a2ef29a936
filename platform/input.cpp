/*
 * Turns queued keyboard, controller, pointer and text events into per-frame input state, and maps
 * key codes to names and back. The Input functions are thin wrappers over the InputState that the
 * Engine holds. The Queue functions only append, BeginFrame turns what was queued into held, down
 * and up sets and frame events, and EndFrame drops whatever holds for one frame. BeginFrame and
 * EndFrame must alternate, because BeginFrame adds to the down and up sets without emptying them
 * first.
 */
#include "platform/input.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine.h"

namespace engine {

namespace {
struct KeyTable {
    std::vector<KeyCode> codes;
    std::unordered_map<int, std::string> names;
    std::unordered_map<std::string, KeyCode> byName;

    // The name is copied into byName before it is moved into names; in the other order byName
    // would be keyed by a moved-from string.
    void Add(KeyCode k, std::string n) {
        codes.push_back(k);
        byName[n] = k;
        names[static_cast<int>(k)] = std::move(n);
    }

    KeyTable() {
        Add(KeyCode::None, "None");
        Add(KeyCode::Backspace, "Backspace");
        Add(KeyCode::Tab, "Tab");
        Add(KeyCode::Return, "Return");
        Add(KeyCode::Pause, "Pause");
        Add(KeyCode::Escape, "Escape");
        Add(KeyCode::Space, "Space");
        Add(KeyCode::Quote, "Quote");
        Add(KeyCode::Comma, "Comma");
        Add(KeyCode::Minus, "Minus");
        Add(KeyCode::Period, "Period");
        Add(KeyCode::Slash, "Slash");
        // Relies on the digit enumerators being consecutive: Alpha0 is 48, so i = 7 registers code
        // 55 as "Alpha7".
        for (int i = 0; i <= 9; ++i)
            Add(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i), "Alpha" + std::to_string(i));
        Add(KeyCode::Semicolon, "Semicolon");
        Add(KeyCode::Equals, "Equals");
        Add(KeyCode::LeftBracket, "LeftBracket");
        Add(KeyCode::Backslash, "Backslash");
        Add(KeyCode::RightBracket, "RightBracket");
        Add(KeyCode::BackQuote, "BackQuote");
        for (int i = 0; i < 26; ++i)
            Add(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), std::string(1, char('A' + i)));
        Add(KeyCode::Delete, "Delete");
        for (int i = 0; i <= 9; ++i)
            Add(static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + i), "Keypad" + std::to_string(i));
        Add(KeyCode::KeypadEnter, "KeypadEnter");
        Add(KeyCode::UpArrow, "UpArrow");
        Add(KeyCode::DownArrow, "DownArrow");
        Add(KeyCode::RightArrow, "RightArrow");
        Add(KeyCode::LeftArrow, "LeftArrow");
        Add(KeyCode::Insert, "Insert");
        Add(KeyCode::Home, "Home");
        Add(KeyCode::End, "End");
        Add(KeyCode::PageUp, "PageUp");
        Add(KeyCode::PageDown, "PageDown");
        // The names count from 1 while i counts from 0: i = 11 gives 282 + 11 = 293, named "F12".
        for (int i = 0; i < 12; ++i)
            Add(static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i), "F" + std::to_string(i + 1));
        Add(KeyCode::CapsLock, "CapsLock");
        Add(KeyCode::RightShift, "RightShift");
        Add(KeyCode::LeftShift, "LeftShift");
        Add(KeyCode::RightControl, "RightControl");
        Add(KeyCode::LeftControl, "LeftControl");
        Add(KeyCode::RightAlt, "RightAlt");
        Add(KeyCode::LeftAlt, "LeftAlt");
        // Keeps the promised enumeration order whatever the order of the Add calls above.
        std::sort(codes.begin(), codes.end(), [](KeyCode a, KeyCode b) { return int(a) < int(b); });
    }
};

// Built on the first call and constant afterwards, so references and iterators into it stay valid
// between calls.
const KeyTable& Table() {
    static const KeyTable table;
    return table;
}

InputState& State() { return Engine::Get().input(); }
}  // namespace

const std::vector<KeyCode>& AllKeyCodes() { return Table().codes; }

// A code without an entry comes back as its decimal number, such as "300", which KeyFromName does
// not turn back into a key.
std::string KeyName(KeyCode key) {
    auto it = Table().names.find(static_cast<int>(key));
    return it == Table().names.end() ? std::to_string(static_cast<int>(key)) : it->second;
}

// The match is exact, case included: "A" finds KeyCode::A, "a" gives None.
KeyCode KeyFromName(const std::string& name) {
    auto it = Table().byName.find(name);
    return it == Table().byName.end() ? KeyCode::None : it->second;
}

// The names are indexed by enumerator value, so the array must keep the order of GamepadButton; a
// new button needs its name at the same position.
std::string ButtonName(GamepadButton b) {
    static const char* const kNames[] = {"A",           "B",             "X",      "Y",        "Back",     "Start",
                                         "LeftShoulder", "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
    const int i = static_cast<int>(b);
    return i >= 0 && i < int(std::size(kNames)) ? kNames[i] : std::to_string(i);
}

bool Input::GetButton(GamepadButton b) { return State().buttonsHeld.count(int(b)) != 0; }
bool Input::GetButtonDown(GamepadButton b) { return State().buttonsDown.count(int(b)) != 0; }
// Only the down mark goes: GetKey still reports the key as held, and a repeated press event cannot
// bring the mark back while it is held.
void Input::UseKeyDown(KeyCode k) { State().down.erase(int(k)); }
void Input::UseButtonDown(GamepadButton b) { State().buttonsDown.erase(int(b)); }
int Input::gamepadCount() { return State().gamepads; }
void Input::QueueButton(GamepadButton b, bool down) { State().queuedButtons.emplace_back(b, down); }
void Input::SetGamepadCount(int count) { State().gamepads = count; }

bool Input::GetKey(KeyCode k) { return State().held.count(int(k)) != 0; }
bool Input::GetKeyDown(KeyCode k) { return State().down.count(int(k)) != 0; }
bool Input::typingText() { return State().typingText; }
void Input::SetTypingText(bool typing) { State().typingText = typing; }
// Refers to the live frame text, which the next EndFrame or BeginFrame changes; callers that need
// it longer must copy it.
const std::string& Input::textTyped() { return State().frameText; }
void Input::QueueText(const std::string& utf8) { State().queuedText += utf8; }
bool Input::GetKeyUp(KeyCode k) { return State().up.count(int(k)) != 0; }
bool Input::anyKeyDown() { return !State().down.empty(); }
glm::vec2 Input::pointerPosition() { return State().pointer; }
bool Input::pointerHeld() { return State().pointerIsDown; }
// Presses and releases share one queue, so BeginFrame replays them in the order they came.
void Input::QueueKeyDown(KeyCode k) { State().queuedKeys.emplace_back(k, true); }
void Input::QueueKeyUp(KeyCode k) { State().queuedKeys.emplace_back(k, false); }
void Input::QueuePointerDown(glm::vec2 p) { State().queuedPointer.push_back({PointerPhase::Down, p}); }
void Input::QueuePointerMove(glm::vec2 p) { State().queuedPointer.push_back({PointerPhase::Move, p}); }
void Input::QueuePointerUp(glm::vec2 p) { State().queuedPointer.push_back({PointerPhase::Up, p}); }

void InputState::BeginFrame() {
    for (auto& [key, isDown] : queuedKeys) {
        int k = static_cast<int>(key);
        if (isDown) {
            // A press of a key already held, as from keyboard repeat, is not a new "down". A press
            // and release queued for the same frame leave the key in both down and up but not in
            // held, so a quick tap is still noticed.
            if (!held.count(k)) down.insert(k);
            held.insert(k);
        } else {
            // A release counts only if the key was held; a stray one, for instance after Reset, is
            // ignored.
            if (held.count(k)) up.insert(k);
            held.erase(k);
        }
    }
    queuedKeys.clear();
    for (auto& [button, isDown] : queuedButtons) {
        int b = static_cast<int>(button);
        if (isDown && !buttonsHeld.count(b)) buttonsDown.insert(b);
        if (isDown)
            buttonsHeld.insert(b);
        else
            buttonsHeld.erase(b);
    }
    queuedButtons.clear();
    // The clear after the move matters: a moved-from vector is valid but its content is
    // unspecified, and leftovers would be replayed next frame.
    frameEvents = std::move(queuedPointer);
    queuedPointer.clear();
    frameText = std::move(queuedText);
    queuedText.clear();
}

// Held keys and buttons carry over, and the queues are untouched, so events that arrive during a
// frame wait for the next BeginFrame.
void InputState::EndFrame() {
    down.clear();
    up.clear();
    buttonsDown.clear();
    frameEvents.clear();
    frameText.clear();
}

// Also discards events not yet applied. A key still physically pressed reads as released until its
// next press event, which then counts as a new "down". The pointer position and controller count
// are kept.
void InputState::Reset() {
    held.clear();
    buttonsHeld.clear();
    EndFrame();
    queuedKeys.clear();
    queuedButtons.clear();
    queuedPointer.clear();
    pointerIsDown = false;
    typingText = false;
    queuedText.clear();
    frameText.clear();
}

}  // namespace engine
