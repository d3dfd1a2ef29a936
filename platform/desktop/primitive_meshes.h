#pragma once
// Triangle meshes of the primitive shapes, each fitting the unit box centred
// on the origin: cube 1 x 1 x 1, sphere of diameter 1, cylinder 1 high and
// 1 across, capsule 1 high and 0.5 across (a body), cone 1 high on a base 1
// across (tip up), plane 1 x 1 facing up (+y), quad 1 x 1 facing the viewer
// of an unturned camera (-z). Each triangle carries its outward normal for
// flat shading.
#include <vector>

#include <glm/glm.hpp>

namespace engine::desktop {

enum class Primitive { Cube, Sphere, Cylinder, Capsule, Plane, Quad, Cone };

struct MeshTriangle {
    glm::vec3 v[3];
    glm::vec3 normal;
};

const std::vector<MeshTriangle>& PrimitiveMesh(Primitive kind);

}  // namespace engine::desktop
