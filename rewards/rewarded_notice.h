#pragma once
// RewardedNotice: the short message shown where a rewarded control was
// pressed while no video was ready, so the player sees why nothing happened.
// It sits on a label at the root of the HUD canvas.
#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ref.h"

namespace engine {
class GameObject;
}

class RewardedNotice : public engine::Behaviour<RewardedNotice> {
public:
    RewardedNotice();
    inline static engine::Ref<RewardedNotice> instance;

    float showTime = 2.5f;  // designer: seconds on screen
    glm::vec2 size{760.0f, 120.0f};  // the message's box, kept inside the screen

    void Awake() override;
    // Shows the message centred on the control, which may already be hidden.
    void ShowNear(const engine::GameObject& control);
    void Hide();
    bool shown() const;
};
