#pragma once
// The settings overlay's other switches: sound effects, music (the ambient
// sound) and the gamepad button hints, each showing its state like the
// vibration switch; and the volume steps. Every change is stored at once and
// heard at once.
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

class ToggleSetting : public engine::Behaviour<ToggleSetting> {
public:
    enum class Setting { SoundFX, AmbientSound, GamepadButtons };
    Setting setting = Setting::SoundFX;
    engine::Ref<engine::Image> ButtonImage;
    engine::SpriteRef ON;
    engine::SpriteRef OFF;

    bool IsOn() const;
    void Start() override;
    void Toggle();

private:
    void Show();
};

class VolumeSetting : public engine::Behaviour<VolumeSetting> {
public:
    static constexpr int kStep = 10;  // percent per press
    engine::Ref<engine::Text> label;  // shows "80%"

    void Start() override { Show(); }
    // One step louder (+1) or softer (-1); a tick plays at the new loudness.
    void Step(int direction);

private:
    void Show();
};
