#pragma once
// A mesh of the game's own making (a globe, say), drawn by renderers whose
// mesh is Mesh::Custom: flat triangles, each with its colour (multiplied by
// the renderer's colour) and outward normal. It must fit the unit box
// centred on the object's origin, like the primitives, since views cull by
// that box. Shared: many renderers may draw the same one.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct MeshData {
    struct Triangle {
        glm::vec3 v[3];
        glm::vec3 normal;
        glm::vec4 color{1.0f};
    };
    std::vector<Triangle> triangles;
};

using MeshDataRef = std::shared_ptr<const MeshData>;

}  // namespace engine
