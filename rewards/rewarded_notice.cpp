#include "rewards/rewarded_notice.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui.h"

RewardedNotice::RewardedNotice() { Expose("Hide", &RewardedNotice::Hide); }

void RewardedNotice::Awake() { instance = this; }

void RewardedNotice::ShowNear(const engine::GameObject& control) {
    glm::vec2 at(0.0f);
    if (auto* rect = control.GetComponent<engine::RectTransform>()) at = rect->CanvasCenter();
    // The notice is a child of the canvas root, whose origin is the screen's
    // centre: a canvas point is its local position.
    const glm::vec2 room = glm::max(glm::vec2(0.0f), (engine::Canvas::ReferenceResolution() - size) * 0.5f);
    transform().localPosition = glm::vec3(glm::clamp(at, -room, room), 0.0f);
    // Its children hold the visuals; the object carrying this component stays
    // active so that the hide call runs.
    for (auto& child : gameObject().children()) child->SetActive(true);
    CancelInvoke("Hide");
    Invoke("Hide", showTime);
}

void RewardedNotice::Hide() {
    for (auto& child : gameObject().children()) child->SetActive(false);
}

bool RewardedNotice::shown() const {
    for (auto& child : gameObject().children())
        if (child->activeSelf()) return true;
    return false;
}
