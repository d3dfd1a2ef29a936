#pragma once
// StudioArm: stretches an arm piece from its shoulder to its hand bone after
// the animator's hand IK has placed the hand, so arms follow the hands.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/pose_watch.h"
#include "platform/ref.h"

class StudioArm : public engine::Behaviour<StudioArm> {
public:
    engine::Ref<engine::GameObject> shoulder;
    engine::Ref<engine::GameObject> hand;
    float thickness = 0.14f;

    void LateUpdate() override;
    // Places the arm now (also used once at creation).
    void Follow();

private:
    // What the last placing read and wrote. While none of it changed (the
    // model stands still), placing again would give the same pose: skipped.
    engine::PoseWatch placed_;
    float placedThickness_ = 0.0f;
};
