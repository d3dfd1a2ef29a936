#pragma once
// A material is a shared asset: many renderers hold the same one, so editing
// it recolours all of them. Renderers copy it before a per-object change (see
// Renderer::material()).
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

struct Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    bool unlit = false;  // drawn in its flat colour, without lighting
    // A picture laid over a quad (its colour tints it), e.g. a flag; other
    // meshes ignore it.
    SpriteRef picture;
};

using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef MakeMaterial(std::string name, glm::vec4 color = glm::vec4(1.0f), bool unlit = false) {
    return std::make_shared<Material>(Material{std::move(name), color, unlit, nullptr});
}

}  // namespace engine
