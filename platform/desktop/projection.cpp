#include "platform/desktop/projection.h"

#include <cmath>

namespace engine::desktop {

Projector::Projector(const CameraView& camera, glm::vec2 origin, glm::vec2 size)
    : camera_(camera), toView_(glm::inverse(camera.rotation)), origin_(origin), size_(size) {
    float halfFov = glm::radians(camera.fovDegrees) * 0.5f;
    focal_ = size.y * 0.5f / std::tan(halfFov);
}

glm::vec3 Projector::ToView(const glm::vec3& world) const { return toView_ * (world - camera_.position); }

glm::vec2 Projector::ToPixel(const glm::vec3& v) const {
    glm::vec2 mid = origin_ + size_ * 0.5f;
    return {mid.x + focal_ * v.x / v.z, mid.y - focal_ * v.y / v.z};
}

namespace {
template <class P>
bool Before(const P& a, const P& b) {
    for (int i = 0; i < P::length(); ++i)
        if (a[i] != b[i]) return a[i] < b[i];
    return false;
}

// One Sutherland-Hodgman pass: keeps the part of the polygon where
// inside(p) >= 0, cutting edges where it crosses zero. The cut is computed
// from the same end whichever triangle the edge belongs to, so neighbours
// meet exactly and no crack opens between them.
template <class P, class Side>
void ClipPolygon(std::vector<P>& poly, std::vector<P>& scratch, Side inside) {
    scratch.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
        const P& a = poly[i];
        const P& b = poly[(i + 1) % poly.size()];
        float da = inside(a), db = inside(b);
        if (da >= 0) scratch.push_back(a);
        if ((da >= 0) == (db >= 0)) continue;
        if (Before(a, b)) scratch.push_back(a + (b - a) * (da / (da - db)));
        else scratch.push_back(b + (a - b) * (db / (db - da)));
    }
    poly.swap(scratch);
}
}  // namespace

bool Projector::Outside(const glm::vec3* corners, int count) const {
    // Each edge of the view is a plane through the eye: a point is past the
    // left edge when focal * x < -(half width) * z, and so on. A box whose
    // corners are all past one plane lies wholly past it.
    constexpr float kMargin = 4.0f;  // pixels
    glm::vec2 mid = origin_ + size_ * 0.5f;
    float left = mid.x - origin_.x + kMargin, right = origin_.x + size_.x - mid.x + kMargin;
    float top = mid.y - origin_.y + kMargin, bottom = origin_.y + size_.y - mid.y + kMargin;
    bool pastNear = true, pastLeft = true, pastRight = true, pastTop = true, pastBottom = true;
    for (int i = 0; i < count; ++i) {
        glm::vec3 v = ToView(corners[i]);
        pastNear = pastNear && v.z < camera_.nearClip * 0.99f;
        pastLeft = pastLeft && focal_ * v.x < -left * v.z;
        pastRight = pastRight && focal_ * v.x > right * v.z;
        pastTop = pastTop && focal_ * v.y > top * v.z;
        pastBottom = pastBottom && focal_ * v.y < -bottom * v.z;
    }
    return pastNear || pastLeft || pastRight || pastTop || pastBottom;
}

void Projector::ProjectTriangle(const glm::vec3 world[3], std::vector<glm::vec2>& polygon) const {
    thread_local std::vector<glm::vec3> view, scratch3;
    thread_local std::vector<glm::vec2> scratch2;
    view.assign({ToView(world[0]), ToView(world[1]), ToView(world[2])});
    polygon.clear();
    float nearZ = camera_.nearClip;
    if (view[0].z < nearZ || view[1].z < nearZ || view[2].z < nearZ) {
        ClipPolygon(view, scratch3, [nearZ](const glm::vec3& p) { return p.z - nearZ; });
        if (view.size() < 3) return;
    }
    for (const glm::vec3& v : view) polygon.push_back(ToPixel(v));
    glm::vec2 lo = origin_, hi = origin_ + size_;
    bool inside = true;
    for (const glm::vec2& p : polygon) inside = inside && p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y;
    if (inside) return;
    ClipPolygon(polygon, scratch2, [lo](const glm::vec2& p) { return p.x - lo.x; });
    ClipPolygon(polygon, scratch2, [hi](const glm::vec2& p) { return hi.x - p.x; });
    ClipPolygon(polygon, scratch2, [lo](const glm::vec2& p) { return p.y - lo.y; });
    ClipPolygon(polygon, scratch2, [hi](const glm::vec2& p) { return hi.y - p.y; });
    if (polygon.size() < 3) polygon.clear();
}

}  // namespace engine::desktop
