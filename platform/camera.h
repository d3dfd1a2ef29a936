#pragma once
// The 3D view: a perspective camera on a game object. Its pose is the
// object's transform; view space follows the world convention (left-handed:
// x right, y up, z forward), so a point straight ahead has positive depth.
#include <glm/glm.hpp>

#include "platform/component.h"

namespace engine {

class Camera : public Behaviour<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool isMain = false;  // the scene's main camera

    // The active camera marked isMain, else the first active camera of the
    // scene, else null.
    static Camera* main();

    // World space to view space (the inverse of the camera's pose, scale
    // ignored).
    glm::mat4 WorldToCameraMatrix() const;
    // View space to clip space for a width / height aspect: after the divide
    // by w, x and y are in [-1, 1] and depth in [0, 1] from near to far.
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Viewport coordinates of a world point: x and y in [0, 1] across the
    // view (0, 0 bottom left), z the depth in world units in front of the
    // camera (negative behind it).
    glm::vec3 WorldToViewport(const glm::vec3& world, float aspect) const;
};

}  // namespace engine
