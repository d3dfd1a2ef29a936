#pragma once
// Where the game's screen sits in the window: the reference screen
// (Canvas::ReferenceResolution) scaled by Canvas::ScaleFactor and centred,
// with bars on the sides that do not fit. Converts between canvas units (origin at the centre,
// y up) and output pixels (origin top left, y down).
#include <glm/glm.hpp>

namespace engine::desktop {

struct Viewport {
    glm::vec2 origin{0.0f};  // top-left corner in output pixels
    glm::vec2 size{0.0f};    // in output pixels
    float scale = 1.0f;      // output pixels per canvas unit

    static Viewport Letterbox(glm::vec2 outputSize);

    glm::vec2 center() const { return origin + size * 0.5f; }
    glm::vec2 CanvasToPixel(glm::vec2 canvas) const;
    glm::vec2 PixelToCanvas(glm::vec2 pixel) const;
};

}  // namespace engine::desktop
