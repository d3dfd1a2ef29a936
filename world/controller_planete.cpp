#include "world/controller_planete.h"

#include <glm/gtc/quaternion.hpp>

#include "world/world_script.h"

void ControllerPlanete::OnDrag(const engine::PointerEventData& data) {
    if (!planete) return;
    if (!startMove) {
        planete->StartMoveWorld();
        startMove = true;
    }
    // Canvas y is up: a drag up or right carries the facing side up or right.
    auto& t = planete->transform();
    const glm::quat yaw = glm::angleAxis(glm::radians(-data.delta.x * speedRotation), glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(glm::radians(data.delta.y * speedRotation), glm::vec3(1, 0, 0));
    t.SetRotation(pitch * yaw * t.rotation());
}

void ControllerPlanete::OnPointerUp(const engine::PointerEventData&) {
    startMove = false;
    if (planete) planete->BackToCurrent();
}
