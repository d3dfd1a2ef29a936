#include "screens/ui_world_to_cam.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/camera.h"
#include "platform/game_object.h"

void UIWorldToCam::Start() { mainCamera = engine::Camera::main(); }

void UIWorldToCam::Update() {
    if (!mainCamera) return;
    // Facing the camera means looking the opposite way to it.
    glm::vec3 forward = mainCamera->transform().forward() * (inverse ? 1.0f : -1.0f);
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = {0.0f, 0.0f, 1.0f};  // looking straight up or down
    transform().SetRotation(glm::quatLookAtLH(forward, up));
}
