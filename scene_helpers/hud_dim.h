#pragma once
// Fades a button while it cannot be pressed, so a player sees why a press
// does nothing (the renderer draws buttons alike either way).
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui.h"

class HudDimWhenDisabled : public engine::Behaviour<HudDimWhenDisabled> {
public:
    float dimAlpha = 0.45f;
    void LateUpdate() override {
        auto* button = gameObject().GetComponent<engine::Button>();
        auto* group = gameObject().GetComponent<engine::CanvasGroup>();
        if (button && group) group->alpha = button->interactable ? 1.0f : dimAlpha;
    }
};
