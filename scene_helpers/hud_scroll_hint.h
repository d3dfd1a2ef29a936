#pragma once
// Shows that a row of cards scrolls: an arrow at each end while cards lie
// beyond it, gone at that end of the row.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"

class HudScrollHint : public engine::Behaviour<HudScrollHint> {
public:
    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::GameObject> left, right;
    bool scrolls = false;  // more cards than the view holds

    void LateUpdate() override;
};
