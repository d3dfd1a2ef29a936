#pragma once
// The drag control over the globe: a drag turns the globe about the world's
// vertical and right axes by an angle proportional to the drag alone (not to
// the frame time, so every frame rate turns it alike); releasing it turns the
// globe back to the current localisation.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

class WorldScript;

class ControllerPlanete : public engine::Behaviour<ControllerPlanete> {
public:
    engine::Ref<engine::GameObject> pivotDistance;  // not used
    engine::Ref<WorldScript> planete;
    float speedRotation = 0.25f;  // degrees per canvas unit of drag
    bool startMove = false;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const engine::PointerEventData&) override {}
    void OnDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
};
