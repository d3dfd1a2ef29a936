#pragma once
// Perspective projection of the studio from a camera pose (x right, y up,
// z forward, vertical field of view in degrees), with the clipping that keeps
// the software rasteriser to what is in front of the camera.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::desktop {

struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fovDegrees = 60.0f;
    float nearClip = 0.3f;
    bool operator==(const CameraView&) const = default;
};

// Screen point with its view depth.
struct ScreenPoint {
    glm::vec2 pixel;
    float depth;
};

class Projector {
public:
    // `origin`, `size`: the viewport in output pixels. The camera's vertical
    // field of view spans `fovPixels` of its height (all of it when 0).
    Projector(const CameraView& camera, glm::vec2 origin, glm::vec2 size, float fovPixels = 0.0f);

    glm::vec3 ToView(const glm::vec3& world) const;
    // A view-space point in front of the near plane, to output pixels.
    glm::vec2 ToPixel(const glm::vec3& view) const;
    // Pixels per world unit at a view depth (for billboards and particles).
    float PixelsPerUnit(float depth) const { return focal_ / depth; }
    float nearClip() const { return camera_.nearClip; }
    const glm::vec3& eye() const { return camera_.position; }

    // Whether everything inside the box of these world corners is surely
    // off the view (behind the near plane or past one edge, with a margin),
    // so that none of its triangles would leave a pixel.
    bool Outside(const glm::vec3* corners, int count) const;

    // Projects a world triangle into a screen polygon clipped to the near
    // plane: 0, 3 or 4 points of (pixel x, pixel y, 1 / view depth); none
    // when it lies wholly past an edge of the viewport. The rasteriser keeps
    // to the viewport itself.
    void ProjectTriangle(const glm::vec3 world[3], std::vector<glm::vec3>& polygon) const;

private:
    CameraView camera_;
    glm::quat toView_;
    glm::vec2 origin_, size_;
    float focal_;  // pixels per unit of x/z and y/z
};

}  // namespace engine::desktop
