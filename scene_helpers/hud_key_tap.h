#pragma once
// Makes an on-screen key type like the physical key: a press of the key's
// button sends the key down for one frame, then up, through the engine's
// input, where the typed-answer flow reads it.
#include "platform/component.h"
#include "platform/input.h"

class HudKeyTap : public engine::Behaviour<HudKeyTap> {
public:
    engine::KeyCode key = engine::KeyCode::None;

    void Tap();
    void Update() override;

private:
    bool releasePending_ = false;
};
