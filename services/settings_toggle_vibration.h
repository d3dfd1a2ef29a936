/*
 * The switch keeps no state of its own: both methods choose the button's sprite from the stored
 * vibration setting.
 */
#pragma once
// The settings overlay's vibration switch.
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

class ToggleVibration : public engine::Behaviour<ToggleVibration> {
public:
    engine::Ref<engine::Image> ButtonImage;
    engine::SpriteRef ON;
    engine::SpriteRef OFF;

    void Start() override;
    void Toggle();
};
