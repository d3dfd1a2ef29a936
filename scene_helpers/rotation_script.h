#pragma once
// RotationScript: spins its object about its own axes at a steady speed, or
// swings it back and forth between its rest pose and a turned pose.
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ease.h"
#include "platform/ref.h"

namespace engine {
class Transform;
}

class RotationScript : public engine::Behaviour<RotationScript> {
public:
    glm::vec3 rotationSpeed{0.0f};  // degrees per second about the own x, y, z axes
    bool pingPong = false;
    glm::vec3 pingPongRotation{0.0f};  // local Euler angles of the far end of the swing
    float pingPongTime = 1.0f;         // seconds, one way
    engine::AnimationCurve PingPongEase;  // empty: linear
    engine::Transform* selfTransform = nullptr;  // cached before the first frame

    void Start() override;
    void Update() override;
};
