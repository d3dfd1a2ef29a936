/*
 * Picks the scene's main camera and maps world points to view, clip and viewport space, with the
 * object's position and rotation as the camera pose.
 */
#include "platform/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"

namespace engine {

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : e->FindObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled() || c->IsDestroying()) continue;
        if (c->isMain) return c;
        // Remembered as the fallback, while the search goes on for a camera marked isMain.
        if (!first) first = c;
    }
    return first;
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = transform();
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspectiveLH_ZO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewport(const glm::vec3& world, float aspect) const {
    glm::vec3 v = glm::vec3(WorldToCameraMatrix() * glm::vec4(world, 1.0f));
    // Keep points on the camera plane finite; their side is kept.
    float z = std::abs(v.z) < 1e-6f ? (v.z < 0.0f ? -1e-6f : 1e-6f) : v.z;
    // Half the view's height at depth 1. With a 90 degree field it is 1, so at aspect 1 a point at
    // x = 5, depth 10 lands at 0.75.
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    float x = v.x / (z * tanHalf * aspect);
    float y = v.y / (z * tanHalf);
    // Returns the unadjusted depth; the nudged z serves the divisions alone.
    return {0.5f + 0.5f * x, 0.5f + 0.5f * y, v.z};
}

}  // namespace engine
