#pragma once
// FollowPlayer: trails an object at the offset they had before the first
// frame, closing a tenth of the gap every physics step (a smoothed follow).
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

class FollowPlayer : public engine::Behaviour<FollowPlayer> {
public:
    static constexpr float kSmoothing = 0.1f;

    engine::Ref<engine::GameObject> player;  // the followed object
    glm::vec3 offSet{0.0f};                  // followed position - own position

    void Start() override;
    void FixedUpdate() override;
};
