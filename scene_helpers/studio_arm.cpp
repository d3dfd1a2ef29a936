#include "scene_helpers/studio_arm.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/quaternion.hpp>

namespace {
// Rotation taking the unit y axis onto `dir` (a unit vector).
glm::quat FromUp(const glm::vec3& dir) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const float d = glm::dot(up, dir);
    if (d > 0.9999f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(up, dir)));
}
}  // namespace

void StudioArm::LateUpdate() {
    if (!shoulder || !hand) return;
    // The arm first: the shoulder and hand chains then stop where they meet it.
    auto changed = [this] { return placed_.Changed({&transform(), &shoulder->transform(), &hand->transform()}); };
    // The thickness bit for bit, as the pose is (a negative zero is written).
    if (!changed() && std::memcmp(&thickness, &placedThickness_, sizeof thickness) == 0) return;
    Follow();
    changed();  // records the pose just written
    placedThickness_ = thickness;
}

// The arm is a unit cylinder along its y axis: centred between the two
// points, turned along them, as long as they are apart.
void StudioArm::Follow() {
    if (!shoulder || !hand) return;
    const glm::vec3 a = shoulder->transform().position();
    const glm::vec3 b = hand->transform().position();
    const float length = glm::length(b - a);
    if (length < 1e-4f) return;
    auto& t = transform();
    t.SetPosition((a + b) * 0.5f);
    t.SetRotation(FromUp((b - a) / length));
    t.localScale = glm::vec3(thickness, length, thickness);
}
