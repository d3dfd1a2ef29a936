#include "platform/desktop/projection.h"

#include <cmath>

namespace engine::desktop {

Projector::Projector(const CameraView& camera, glm::vec2 origin, glm::vec2 size, float fovPixels)
    : camera_(camera), toView_(glm::inverse(camera.rotation)), origin_(origin), size_(size) {
    float halfFov = glm::radians(camera.fovDegrees) * 0.5f;
    focal_ = (fovPixels > 0.0f ? fovPixels : size.y) * 0.5f / std::tan(halfFov);
}

glm::vec3 Projector::ToView(const glm::vec3& world) const { return toView_ * (world - camera_.position); }

glm::vec2 Projector::ToPixel(const glm::vec3& v) const {
    glm::vec2 mid = origin_ + size_ * 0.5f;
    return {mid.x + focal_ * v.x / v.z, mid.y - focal_ * v.y / v.z};
}

namespace {
// Keeps the part of the polygon in front of the near plane, cutting edges
// where they cross it. The cut is computed from the same end whichever
// triangle the edge belongs to, so neighbours meet exactly.
void ClipToNear(std::vector<glm::vec3>& poly, std::vector<glm::vec3>& scratch, float nearZ) {
    auto before = [](const glm::vec3& a, const glm::vec3& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    };
    scratch.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::vec3& a = poly[i];
        const glm::vec3& b = poly[(i + 1) % poly.size()];
        float da = a.z - nearZ, db = b.z - nearZ;
        if (da >= 0) scratch.push_back(a);
        if ((da >= 0) == (db >= 0)) continue;
        if (before(a, b)) scratch.push_back(a + (b - a) * (da / (da - db)));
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

void Projector::ProjectTriangle(const glm::vec3 world[3], std::vector<glm::vec3>& polygon) const {
    thread_local std::vector<glm::vec3> view, scratch;
    view.assign({ToView(world[0]), ToView(world[1]), ToView(world[2])});
    polygon.clear();
    float nearZ = camera_.nearClip;
    if (view[0].z < nearZ || view[1].z < nearZ || view[2].z < nearZ) {
        ClipToNear(view, scratch, nearZ);
        if (view.size() < 3) return;
    }
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& v : view) {
        glm::vec2 p = ToPixel(v);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        polygon.push_back({p.x, p.y, 1.0f / v.z});
    }
    glm::vec2 end = origin_ + size_;
    if (hi.x < origin_.x || hi.y < origin_.y || lo.x > end.x || lo.y > end.y) polygon.clear();
}

}  // namespace engine::desktop
