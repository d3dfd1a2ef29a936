#pragma once
// A horizontal row of equal cards in a viewport: the scroll view's normalised
// position runs from the first card at the left edge (0) to the last at the
// right edge (1), a drag moves the row, and the cards not wholly inside the
// viewport are hidden (the renderer draws no clip) and take no presses.
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

class HudScrollRow : public engine::Behaviour<HudScrollRow> {
public:
    engine::Ref<engine::ScrollRect> scroll;  // its content holds the cards
    float step = 240.0f;                     // card centre to centre
    float viewportWidth = 1000.0f;
    float cardWidth = 220.0f;

    void LateUpdate() override;
    bool HandlesPointer() const override { return true; }
    void OnDrag(const engine::PointerEventData& e) override;

private:
    int CardCount() const;
    float Range() const;  // how far the row scrolls, canvas units
};
