#pragma once
// Keyboard and pointer input. Key codes and names follow the key enumeration
// of the common component engines (Backspace 8, Return 13, Escape 27, letters
// "A".."Z" at 97..122, digits "Alpha0".."Alpha9", arrows 273..276, ...).
// The front end (window or script) queues events; the engine applies them at
// the start of a frame, so "went down this frame" holds for exactly one frame.
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Pause = 19,
    Escape = 27,
    Space = 32,
    Quote = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Semicolon = 59,
    Equals = 61,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    BackQuote = 96,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter = 271,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    CapsLock = 301,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
};

// Buttons of a game controller, named by their place on the common pad
// layout (A the bottom face button). Any connected controller feeds them.
enum class GamepadButton : int {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight,
};
std::string ButtonName(GamepadButton button);

// Every key of the enumeration, in the enumeration's order.
const std::vector<KeyCode>& AllKeyCodes();
std::string KeyName(KeyCode key);
// KeyCode::None when no key has that name.
KeyCode KeyFromName(const std::string& name);

class Input {
public:
    // Queried by game code.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    static glm::vec2 pointerPosition();  // canvas units
    static bool pointerHeld();
    // True while a text is being typed (a text field or the typed answer is
    // taking letters): letters are then text, never shortcuts.
    static bool typingText();
    static void SetTypingText(bool typing);
    // Text typed this frame (UTF-8, any script), fed by the front end while
    // a text is being typed.
    static const std::string& textTyped();
    static bool GetButton(GamepadButton button);
    static bool GetButtonDown(GamepadButton button);
    // A component that acted on a key or button that went down marks it
    // used: for the rest of the frame it no longer reads as gone down, so
    // the key that ends an edit does not also press what has the focus.
    static void UseKeyDown(KeyCode key);
    static void UseButtonDown(GamepadButton button);
    // Game controllers connected now.
    static int gamepadCount();

    // Fed by the front end; applied at the start of the next frame.
    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);
    static void QueuePointerDown(glm::vec2 canvasPos);
    static void QueuePointerMove(glm::vec2 canvasPos);
    static void QueuePointerUp(glm::vec2 canvasPos);
    static void QueueText(const std::string& utf8);
    static void QueueButton(GamepadButton button, bool down);
    static void SetGamepadCount(int count);
};

enum class PointerPhase { Down, Move, Up };
struct PointerEvent {
    PointerPhase phase;
    glm::vec2 position;
};

// State behind the Input facade; one per engine.
class InputState {
public:
    void BeginFrame();  // applies queued key events, moves pointer events to `frameEvents`
    void EndFrame();
    void Reset();

    std::set<int> held, down, up;
    std::vector<std::pair<KeyCode, bool>> queuedKeys;
    std::vector<PointerEvent> queuedPointer, frameEvents;
    std::set<int> buttonsHeld, buttonsDown;
    std::vector<std::pair<GamepadButton, bool>> queuedButtons;
    int gamepads = 0;
    glm::vec2 pointer{0.0f};
    bool pointerIsDown = false;
    bool typingText = false;
    std::string queuedText, frameText;
};

}  // namespace engine
