#include "platform/desktop/viewport.h"

#include <cmath>

#include "platform/ui.h"

namespace engine::desktop {

Viewport Viewport::Letterbox(glm::vec2 output) {
    Viewport v;
    v.scale = Canvas::ScaleFactor(output);
    // Whole pixels, so the bars and the picture do not blur into each other.
    v.size = glm::round(Canvas::ReferenceResolution() * v.scale);
    v.origin = glm::floor((output - v.size) * 0.5f);
    return v;
}

glm::vec2 Viewport::CanvasToPixel(glm::vec2 c) const {
    glm::vec2 mid = center();
    return {mid.x + c.x * scale, mid.y - c.y * scale};
}

glm::vec2 Viewport::PixelToCanvas(glm::vec2 p) const {
    glm::vec2 mid = center();
    return {(p.x - mid.x) / scale, (mid.y - p.y) / scale};
}

}  // namespace engine::desktop
