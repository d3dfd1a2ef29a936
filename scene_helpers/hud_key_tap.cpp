#include "scene_helpers/hud_key_tap.h"

void HudKeyTap::Tap() {
    if (key == engine::KeyCode::None || releasePending_) return;
    engine::Input::QueueKeyDown(key);
    releasePending_ = true;
}

// The key goes down at the start of the next frame; release it once the game
// has seen it held.
void HudKeyTap::Update() {
    if (!releasePending_ || !engine::Input::GetKey(key)) return;
    engine::Input::QueueKeyUp(key);
    releasePending_ = false;
}
