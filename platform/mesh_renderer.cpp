/*
 * Implements copy-on-first-change for a renderer's first material: colour writes go through
 * material(), which replaces the shared entry with a private copy.
 */
#include "platform/mesh_renderer.h"

namespace engine {

Renderer::Renderer(const Renderer& other) : Graphic(other), mesh(other.mesh), materials(other.materials) {
    if (other.hasInstanceMaterial()) {
        // The base list copy still points at the other renderer's instance, so the front entry
        // must be replaced too.
        instance_ = std::make_shared<Material>(*other.instance_);
        materials.front() = instance_;
    }
}

void Renderer::SetSharedMaterial(MaterialRef m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

MaterialRef Renderer::material() {
    if (materials.empty() || !materials.front()) return nullptr;
    // Also true after SetSharedMaterial has replaced an earlier instance; a fresh copy is then
    // made.
    if (!hasInstanceMaterial()) {
        instance_ = std::make_shared<Material>(*materials.front());
        instance_->name += " (Instance)";
        materials.front() = instance_;
    }
    return instance_;
}

glm::vec4 Renderer::GetColor() const {
    MaterialRef m = sharedMaterial();
    return m ? m->color : glm::vec4(1.0f);
}

void Renderer::SetColor(const glm::vec4& c) {
    // Guarantees a first material, since material() returns null without one.
    if (materials.empty() || !materials.front()) SetSharedMaterial(MakeMaterial("Default-Material"));
    material()->color = c;
}

}  // namespace engine
