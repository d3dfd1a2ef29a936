#pragma once
// Developer shortcuts (force answers, raise the level, unlock items...). They
// act only when the game was started with --developer, and never while a
// text is being typed, so a player's letters stay letters.
#include "platform/input.h"

class DeveloperKeys {
public:
    static bool enabled();
    static void SetEnabled(bool on);
    // The key went down this frame and developer shortcuts may act.
    static bool KeyDown(engine::KeyCode key);
};
