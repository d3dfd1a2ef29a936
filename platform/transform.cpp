#include "platform/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"

namespace engine {

namespace {
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0.0f;
    return d;
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

glm::quat Transform::EulerToQuat(const glm::vec3& deg) {
    glm::vec3 r = glm::radians(deg);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& qin) {
    // Inverse of EulerToQuat (order Y * X * Z), angles wrapped to [0, 360).
    glm::quat q = glm::normalize(qin);
    glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: R(row, col) = m[col][row]. With R = Ry Rx Rz:
    // R(1,2) = -sin x, R(0,2) / R(2,2) = tan y, R(1,0) / R(1,1) = tan z.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {WrapDegrees(d.x), WrapDegrees(d.y), WrapDegrees(d.z)};
}

glm::mat4 Transform::localToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

// World pose by walking up the parents with positions, rotations and scales
// (cheaper than composing 4x4 matrices; the same result for TRS chains).
glm::vec3 Transform::position() const {
    glm::vec3 p = localPosition;
    for (const Transform* t = parent(); t; t = t->parent())
        p = t->localPosition + t->localRotation * (t->localScale * p);
    return p;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* chain[64];
    int n = 0;
    for (const Transform* t = parent(); t && n < 64; t = t->parent()) chain[n++] = t;
    glm::vec3 v = world;
    for (int i = n - 1; i >= 0; --i) {
        const Transform* t = chain[i];
        v = glm::inverse(t->localRotation) * (v - t->localPosition);
        // A parent scaled to zero (a panel popping in) has no inverse: keep
        // the point at its origin rather than produce NaN.
        for (int k = 0; k < 3; ++k) v[k] = std::abs(t->localScale[k]) < 1e-12f ? 0.0f : v[k] / t->localScale[k];
    }
    localPosition = v;
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation;
    for (const Transform* t = parent(); t; t = t->parent()) q = t->localRotation * q;
    return q;
}

void Transform::SetRotation(const glm::quat& world) {
    Transform* p = parent();
    localRotation = p ? glm::inverse(p->rotation()) * world : world;
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { localRotation = EulerToQuat(d); }

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale;
    for (const Transform* t = parent(); t; t = t->parent()) s *= t->localScale;
    return s;
}

void Transform::Rotate(const glm::vec3& d) { localRotation = localRotation * EulerToQuat(d); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = local;
    for (const Transform* t = this; t; t = t->parent()) p = t->localPosition + t->localRotation * (t->localScale * p);
    return p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    glm::mat4 m = localToWorld();
    // A parent scaled to zero (a panel popping in) has no inverse: keep the
    // point at the parent's origin rather than produce NaN.
    if (std::abs(glm::determinant(m)) < 1e-12f) return glm::vec3(0.0f);
    return glm::vec3(glm::inverse(m) * glm::vec4(world, 1.0f));
}

}  // namespace engine
