// The one place where the renderer reads the scene's 3D components.
#include "platform/desktop/world_frame.h"

#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render_model.h"
#include "platform/ui.h"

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
        case Mesh::Custom: return Primitive::Cube;  // drawn from its own triangles
    }
    return Primitive::Cube;
}

enum Kind : unsigned { kRenderer = 1, kParticles = 2, kText = 4, kLight = 8, kCamera = 16 };

// What a component is, by its type: whether a cast succeeds depends on the
// type alone, so each type is cast once (casts that fail cost the most).
unsigned KindOf(const Component& c) {
    thread_local std::unordered_map<const std::type_info*, unsigned> kinds;
    auto [at, added] = kinds.try_emplace(&typeid(c), 0u);
    if (!added) return at->second;
    unsigned k = 0;
    if (dynamic_cast<const Renderer*>(&c)) k = kRenderer;
    else if (dynamic_cast<const ParticleSystem*>(&c)) k = kParticles;
    else if (dynamic_cast<const TextMesh*>(&c)) k = kText;
    else if (dynamic_cast<const Light*>(&c)) k = kLight;
    else if (dynamic_cast<const Camera*>(&c)) k = kCamera;
    at->second = k;
    return k;
}

// The next entry of a list refilled every frame: last frame's entry in that
// place is written over, so that its texts keep their memory.
template <class T>
T& Slot(std::vector<T>& list, size_t& used) {
    if (used == list.size()) list.emplace_back();
    return list[used++];
}

struct Collector {
    WorldFrame& frame;
    bool lightFound = false;
    Camera *firstCamera = nullptr, *mainCamera = nullptr;  // as Camera::main picks
    size_t meshes = 0, texts = 0;  // entries of this frame so far

    void Add(const Renderer& r) {
        MaterialRef m = r.sharedMaterial();
        if (r.mesh == Mesh::Custom && !r.customMesh) return;
        MeshDraw& draw = Slot(frame.meshes, meshes);
        draw.kind = ToPrimitive(r.mesh);
        draw.model = r.transform().localToWorld();
        draw.color = r.GetColor();
        draw.unlit = m && m->unlit;
        if (r.mesh == Mesh::Custom) draw.custom = r.customMesh;
        else draw.custom.reset();
        if (r.mesh == Mesh::Quad && m && m->picture) draw.picture.assign(m->picture->path);
        else draw.picture.clear();
    }
    void Add(const ParticleSystem& ps) {
        for (const Particle& p : ps.particles()) frame.particles.push_back({p.position, p.size, p.color});
    }
    void Add(const TextMesh& t) {
        float height = t.LineHeight() * std::abs(t.transform().lossyScale().y);
        const float width = t.maxWidth * std::abs(t.transform().lossyScale().x);
        TextDraw& text = Slot(frame.texts, texts);
        text.position = t.transform().position();
        text.text.assign(t.text);
        text.lineHeight = height;
        text.color = t.GetColor();
        text.bold = false;
        text.alignment = t.alignment;
        text.maxWidth = width;
    }
    // The walk sees the active objects in the scene's order, skipping those
    // being destroyed (and with them their components), as Camera::main does.
    void Add(Camera& c) {
        if (c.IsDestroying()) return;
        if (!firstCamera) firstCamera = &c;
        if (c.isMain && !mainCamera) mainCamera = &c;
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
            switch (KindOf(*c)) {
                case kRenderer: Add(*static_cast<const Renderer*>(c.get())); break;
                case kParticles: Add(*static_cast<const ParticleSystem*>(c.get())); break;
                case kText: Add(*static_cast<const TextMesh*>(c.get())); break;
                case kLight: Add(*static_cast<const Light*>(c.get())); break;
                case kCamera: Add(*static_cast<Camera*>(c.get())); break;
                default: break;
            }
        }
        for (auto& child : o.children()) Walk(*child);
    }
};
}  // namespace

void CollectWorld(Engine& engine, WorldFrame& frame) {
    frame.camera.reset();
    frame.particles.clear();
    frame.light = LightSetup{};
    frame.background = glm::vec4(0, 0, 0, 1);
    // The camera is found on the same walk (a search of its own was a
    // twentieth of the frame); without one nothing 3D is drawn.
    Collector collect{frame};
    for (auto& root : engine.roots()) collect.Walk(*root);
    frame.meshes.resize(collect.meshes);
    frame.texts.resize(collect.texts);
    Camera* camera = collect.mainCamera ? collect.mainCamera : collect.firstCamera;
    if (!camera) {
        frame.meshes.clear();
        frame.particles.clear();
        frame.texts.clear();
        frame.light = LightSetup{};
        return;
    }
    frame.camera = CameraView{camera->transform().position(), camera->transform().rotation(), camera->fieldOfView,
                              camera->nearClipPlane};
    frame.background = camera->backgroundColor;
}

}  // namespace engine::desktop
