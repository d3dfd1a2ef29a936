// The one place where the renderer reads the scene's 3D components.
#include "platform/desktop/world_frame.h"

#include "platform/engine.h"
#include "platform/render_model.h"

namespace engine::desktop {

namespace {
Primitive ToPrimitive(Mesh m) {
    switch (m) {
        case Mesh::Cube: return Primitive::Cube;
        case Mesh::Sphere: return Primitive::Sphere;
        case Mesh::Cylinder: return Primitive::Cylinder;
        case Mesh::Capsule: return Primitive::Capsule;
        case Mesh::Plane: return Primitive::Plane;
        case Mesh::Quad: return Primitive::Quad;
        case Mesh::Cone: return Primitive::Cone;
    }
    return Primitive::Cube;
}

struct Collector {
    WorldFrame& frame;
    bool lightFound = false;

    void Add(const Renderer& r) {
        MaterialRef m = r.sharedMaterial();
        frame.meshes.push_back({ToPrimitive(r.mesh), r.transform().localToWorld(), r.GetColor(), m && m->unlit});
    }
    void Add(const ParticleSystem& ps) {
        for (const Particle& p : ps.particles()) frame.particles.push_back({p.position, p.size, p.color});
    }
    void Add(const TextMesh& t) {
        float height = t.LineHeight() * std::abs(t.transform().lossyScale().y);
        frame.texts.push_back({t.transform().position(), t.text, height, t.GetColor(), false, t.alignment});
    }
    void Add(const Light& l) {
        if (lightFound) return;
        lightFound = true;
        frame.light = {-glm::normalize(l.direction()), glm::vec3(l.color), l.intensity, l.ambient};
    }

    // One walk over the active scene, in hierarchy order.
    void Walk(GameObject& o) {
        if (!o.activeSelf() || o.IsDestroying()) return;
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* r = dynamic_cast<const Renderer*>(c.get())) Add(*r);
            else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get())) Add(*p);
            else if (auto* t = dynamic_cast<const TextMesh*>(c.get())) Add(*t);
            else if (auto* l = dynamic_cast<const Light*>(c.get())) Add(*l);
        }
        for (auto& child : o.children()) Walk(*child);
    }
};
}  // namespace

void CollectWorld(Engine& engine, WorldFrame& frame) {
    frame.camera.reset();
    frame.meshes.clear();
    frame.particles.clear();
    frame.texts.clear();
    frame.light = LightSetup{};
    frame.background = glm::vec4(0, 0, 0, 1);
    Camera* camera = Camera::main();
    if (!camera) return;
    frame.camera = CameraView{camera->transform().position(), camera->transform().rotation(), camera->fieldOfView,
                              camera->nearClipPlane};
    frame.background = camera->backgroundColor;
    Collector collect{frame};
    for (auto& root : engine.roots()) collect.Walk(*root);
}

}  // namespace engine::desktop
