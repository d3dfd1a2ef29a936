/*
 * Projects the target through the main camera in LateUpdate and writes the result as the element's
 * local x and y; without a target or camera the element stays where it was.
 */
#include "scene_helpers/canvas_follower.h"

#include "platform/camera.h"
#include "platform/ui.h"

void CanvasFollower::LateUpdate() {
    auto* cam = engine::Camera::main();
    if (!target || !cam) return;
    const glm::vec2 ref = engine::Canvas::ReferenceResolution();
    const glm::vec3 v = cam->WorldToViewport(target->transform().position(), ref.x / ref.y);
    if (v.z <= 0.0f) return;  // behind the camera
    auto& p = transform().localPosition;
    // Viewport 0.5 is the canvas centre: with a reference width of 1080, a v.x of 0.75 gives 270
    // before the offset.
    p.x = (v.x - 0.5f) * ref.x + offset.x;
    p.y = (v.y - 0.5f) * ref.y + offset.y;
}
