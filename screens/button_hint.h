#pragma once
// Shows a control's button hint (the key that presses it) while the
// gamepad-buttons setting is on.
#include "platform/component.h"
#include "platform/ref.h"

namespace engine {
class GameObject;
}

class ButtonHint : public engine::Behaviour<ButtonHint> {
public:
    engine::Ref<engine::GameObject> hint;

    void Start() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void Refresh();
};
