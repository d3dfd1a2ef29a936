#include "platform/desktop/primitive_meshes.h"

#include <array>
#include <cmath>

namespace engine::desktop {

namespace {
constexpr int kSlices = 16;  // around round shapes
constexpr float kPi = 3.14159265358979f;

using Mesh = std::vector<MeshTriangle>;

// Adds a triangle whose normal points away from `inside`; degenerate ones
// (the poles of a sphere) are dropped.
void AddFacing(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len < 1e-7f) return;
    n /= len;
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) n = -n;
    m.push_back({{a, b, c}, n});
}

// A flat square facing `normal` as two triangles; `at(i, j)` gives its
// corner (i, j) in 0..1.
template <class At>
void AddSquare(Mesh& m, At at, glm::vec3 normal) {
    glm::vec3 p00 = at(0, 0), p10 = at(1, 0), p01 = at(0, 1), p11 = at(1, 1);
    m.push_back({{p00, p10, p11}, normal});
    m.push_back({{p00, p11, p01}, normal});
}

// -0.5 or 0.5.
float Side(int k) { return float(k) - 0.5f; }

Mesh Cube() {
    Mesh m;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = side;
            auto at = [&](int i, int j) {
                glm::vec3 p;
                p[axis] = side * 0.5f;
                p[(axis + 1) % 3] = Side(i);
                p[(axis + 2) % 3] = Side(j);
                return p;
            };
            AddSquare(m, at, n);
        }
    return m;
}

// Point `slice` of a ring; the last slice is the first again, exactly.
glm::vec3 Ring(int slice, float radius, float y) {
    float angle = 2 * kPi * float(slice % kSlices) / kSlices;
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// A surface of revolution through the given (radius, height) profile, top
// to bottom; flat caps close it where the profile does not end on the axis.
// Every revolved shape is convex around the origin, which gives the outside.
Mesh Revolve(const std::vector<glm::vec2>& profile) {
    Mesh m;
    const glm::vec3 centre(0.0f);
    for (size_t k = 0; k + 1 < profile.size(); ++k)
        for (int s = 0; s < kSlices; ++s) {
            glm::vec3 p00 = Ring(s, profile[k].x, profile[k].y), p01 = Ring(s + 1, profile[k].x, profile[k].y);
            glm::vec3 p10 = Ring(s, profile[k + 1].x, profile[k + 1].y),
                      p11 = Ring(s + 1, profile[k + 1].x, profile[k + 1].y);
            AddFacing(m, p00, p10, p11, centre);
            AddFacing(m, p00, p11, p01, centre);
        }
    for (const glm::vec2& end : {profile.front(), profile.back()}) {
        if (end.x <= 0.0f) continue;
        glm::vec3 mid(0.0f, end.y, 0.0f);
        for (int s = 0; s < kSlices; ++s)
            AddFacing(m, mid, Ring(s, end.x, end.y), Ring(s + 1, end.x, end.y), centre);
    }
    return m;
}

// Quarter circle of a round end: from the pole (radius 0) to the equator.
void AddDome(std::vector<glm::vec2>& profile, float radius, float equatorY, float direction, int stacks,
             bool fromPole) {
    for (int i = 0; i <= stacks; ++i) {
        int k = fromPole ? i : stacks - i;
        float a = kPi * 0.5f * k / stacks;  // 0 at the pole
        glm::vec2 p(radius * std::sin(a), equatorY + direction * radius * std::cos(a));
        // Exact ends, so that the halves of a sphere meet without a sliver.
        if (k == 0) p = {0.0f, equatorY + direction * radius};
        if (k == stacks) p = {radius, equatorY};
        profile.push_back(p);
    }
}

Mesh Sphere() {
    std::vector<glm::vec2> profile;
    AddDome(profile, 0.5f, 0.0f, 1.0f, 5, true);
    AddDome(profile, 0.5f, 0.0f, -1.0f, 5, false);
    return Revolve(profile);
}

Mesh Capsule() {
    std::vector<glm::vec2> profile;
    AddDome(profile, 0.25f, 0.25f, 1.0f, 4, true);
    AddDome(profile, 0.25f, -0.25f, -1.0f, 4, false);
    return Revolve(profile);
}

Mesh Plane() {
    Mesh m;
    AddSquare(m, [](int i, int j) { return glm::vec3(Side(i), 0.0f, Side(j)); }, {0.0f, 1.0f, 0.0f});
    return m;
}

Mesh Quad() {
    Mesh m;
    AddSquare(m, [](int i, int j) { return glm::vec3(Side(i), Side(j), 0.0f); }, {0.0f, 0.0f, -1.0f});
    return m;
}
}  // namespace

const std::vector<MeshTriangle>& PrimitiveMesh(Primitive kind) {
    static const std::array<Mesh, 7> meshes = {
        Cube(), Sphere(), Revolve({{0.5f, 0.5f}, {0.5f, -0.5f}}), Capsule(), Plane(), Quad(),
        Revolve({{0.0f, 0.5f}, {0.5f, -0.5f}}),
    };
    return meshes[static_cast<int>(kind)];
}

}  // namespace engine::desktop
