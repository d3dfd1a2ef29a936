#pragma once
// SDL key codes to the engine's key enumeration. Letters map to A..Z whatever
// the Shift state (SDL reports the unshifted key), digits to Alpha0..Alpha9.
#include <SDL2/SDL_keycode.h>

#include "platform/input.h"

namespace engine::desktop {

// KeyCode::None for keys the engine does not know.
KeyCode MapSdlKey(SDL_Keycode key);

}  // namespace engine::desktop
