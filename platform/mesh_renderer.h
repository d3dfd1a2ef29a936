#pragma once
// Renderers draw a built-in mesh with the object's transform and a list of
// materials. Colour changes (SetColor, colour tweens) go to a copy of the
// first material owned by this renderer, made on the first change, so that
// recolouring one podium does not recolour every object sharing its material.
#include <vector>

#include "platform/material.h"
#include "platform/mesh_data.h"
#include "platform/ui.h"

namespace engine {

// Unit-sized primitives centred on the object's origin.
// Custom: the renderer's customMesh.
enum class Mesh { Cube, Sphere, Cylinder, Capsule, Plane, Quad, Cone, Custom };

class Renderer : public Graphic {
public:
    Renderer() { raycastTarget = false; }  // 3D objects never take UI presses
    // A copy owns its own copy of an instance material, never the original's.
    Renderer(const Renderer& other);

    Mesh mesh = Mesh::Cube;
    std::vector<MaterialRef> materials;  // designer list; the first is the main one
    MeshDataRef customMesh;              // drawn when mesh is Mesh::Custom

    // The first material as assigned, without copying (what drawing reads).
    MaterialRef sharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    // Makes `m` the first material, shared with whoever else holds it.
    void SetSharedMaterial(MaterialRef m);
    void SetMaterial(MaterialRef m) { SetSharedMaterial(std::move(m)); }
    // The first material as this renderer's own instance: copies the shared
    // one on first use; editing the result affects this renderer only. Null
    // when the renderer has no material.
    MaterialRef material();
    bool hasInstanceMaterial() const { return instance_ && !materials.empty() && materials.front() == instance_; }

    // Colour of the first material (white without one).
    glm::vec4 GetColor() const override;
    // Writes the instance copy; a renderer without material gets a new one.
    void SetColor(const glm::vec4& c) override;

private:
    MaterialRef instance_;  // the copy this renderer made, if any
};

class MeshRenderer : public Behaviour<MeshRenderer, Renderer> {};

// A character body; drawn like a mesh renderer (no skinning), a capsule by
// default.
class SkinnedMeshRenderer : public Behaviour<SkinnedMeshRenderer, Renderer> {
public:
    SkinnedMeshRenderer() { mesh = Mesh::Capsule; }
};

}  // namespace engine
