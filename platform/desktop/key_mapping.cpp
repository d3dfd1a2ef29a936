/*
 * Maps one SDL key code to the engine's key by trying ranges in turn: letters, digits, a table of
 * special keys, then the ASCII codes both sides share. What none of these recognises becomes
 * KeyCode::None. The table is built on first use and not changed afterwards.
 */
#include "platform/desktop/key_mapping.h"

#include <unordered_map>

namespace engine::desktop {

namespace {
// Right only where the engine's enumeration numbers the keys of a run consecutively, as it must
// for the letters, digits, keypad 1 to 9 and F1 to F12.
KeyCode Offset(KeyCode first, int i) { return static_cast<KeyCode>(static_cast<int>(first) + i); }

// Keys outside the printable range, where SDL's codes and the engine's differ.
const std::unordered_map<SDL_Keycode, KeyCode>& SpecialKeys() {
    static const std::unordered_map<SDL_Keycode, KeyCode> table = [] {
        std::unordered_map<SDL_Keycode, KeyCode> t = {
            {SDLK_UP, KeyCode::UpArrow},         {SDLK_DOWN, KeyCode::DownArrow},
            {SDLK_LEFT, KeyCode::LeftArrow},     {SDLK_RIGHT, KeyCode::RightArrow},
            {SDLK_INSERT, KeyCode::Insert},      {SDLK_HOME, KeyCode::Home},
            {SDLK_END, KeyCode::End},            {SDLK_PAGEUP, KeyCode::PageUp},
            {SDLK_PAGEDOWN, KeyCode::PageDown},  {SDLK_CAPSLOCK, KeyCode::CapsLock},
            {SDLK_LSHIFT, KeyCode::LeftShift},   {SDLK_RSHIFT, KeyCode::RightShift},
            {SDLK_LCTRL, KeyCode::LeftControl},  {SDLK_RCTRL, KeyCode::RightControl},
            {SDLK_LALT, KeyCode::LeftAlt},       {SDLK_RALT, KeyCode::RightAlt},
            {SDLK_PAUSE, KeyCode::Pause},        {SDLK_KP_ENTER, KeyCode::KeypadEnter},
            {SDLK_KP_0, KeyCode::Keypad0},
            // A phone's back button is the game's back key.
            {SDLK_AC_BACK, KeyCode::Escape},
        };
        const SDL_Keycode keypad[] = {SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4, SDLK_KP_5,
                                      SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
        // SDLK_KP_1 at i = 0 becomes Keypad1, SDLK_KP_9 at i = 8 Keypad9. Keypad 0 has its own
        // entry above, since SDL numbers it after 9.
        for (int i = 0; i < 9; ++i) t[keypad[i]] = Offset(KeyCode::Keypad1, i);
        const SDL_Keycode fkeys[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                     SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
        for (int i = 0; i < 12; ++i) t[fkeys[i]] = Offset(KeyCode::F1, i);
        return t;
    }();
    return table;
}
}  // namespace

KeyCode MapSdlKey(SDL_Keycode key) {
    // SDLK_c is 2 past SDLK_a, so it gives A + 2, the engine's C.
    if (key >= SDLK_a && key <= SDLK_z) return Offset(KeyCode::A, key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return Offset(KeyCode::Alpha0, key - SDLK_0);
    if (auto it = SpecialKeys().find(key); it != SpecialKeys().end()) return it->second;
    // The remaining printable keys and Backspace, Tab, Return, Escape, Delete
    // share their codes (ASCII) in both enumerations.
    if (key > 0 && key < 128) {
        KeyCode k = static_cast<KeyCode>(key);
        // A KeyName that is just the code's decimal digits is taken to mean that the engine has no
        // such key, so the code falls through to None instead of becoming a value outside the
        // enumeration.
        if (KeyName(k) != std::to_string(key)) return k;
    }
    return KeyCode::None;
}

}  // namespace engine::desktop
