#pragma once
// A material is a shared asset: many renderers hold the same one, so editing
// it recolours all of them. Renderers copy it before a per-object change (see
// Renderer::material()).
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    bool unlit = false;  // drawn in its flat colour, without lighting
};

using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef MakeMaterial(std::string name, glm::vec4 color = glm::vec4(1.0f), bool unlit = false) {
    return std::make_shared<Material>(Material{std::move(name), color, unlit});
}

}  // namespace engine
