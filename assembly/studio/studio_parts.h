#pragma once
// Small building blocks of the studio: a coloured primitive under a parent,
// a look-at rotation, an anchor, and the particle bursts' shape.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "assembly/content.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"

namespace engine {
class ParticleSystem;
}

namespace studio {

struct PartDesc {
    engine::Mesh mesh = engine::Mesh::Cube;
    glm::vec4 color{1.0f};
    glm::vec3 position{0.0f};  // local
    glm::vec3 scale{1.0f};
    glm::vec3 euler{0.0f};     // local, degrees
    bool unlit = false;
};

// A child object with a mesh renderer of its own material.
engine::GameObject& Part(engine::Engine& e, engine::GameObject& parent, const std::string& name, const PartDesc& desc);
// An empty child at a local position.
engine::GameObject& Anchor(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                           const glm::vec3& localPosition);
// A row or grid of copies of `target` (a template) under a new child at
// `origin`: `count` copies per axis, `spacing` apart (ObjectRepeater).
engine::GameObject& Repeat(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                           const engine::GameObject& target, glm::vec3 count, glm::vec3 spacing, glm::vec3 origin);
// Orientation whose forward (+z) looks from `from` to `to`, y up.
glm::quat LookRotation(const glm::vec3& from, const glm::vec3& to);
// Places `obj` (local pose) at `position` looking at `target`, both in its parent's space.
void PlaceLookingAt(engine::GameObject& obj, const glm::vec3& position, const glm::vec3& target);
// The shape of one of studio.json's particle bursts (`effect` is
// "effects/spawn", ...): count, speed, size, lifetime, gravity; it plays for
// its particles' lifetime. The colour is the caller's (a podium's sparks take
// its trim).
void ReadBurst(const Content& c, const std::string& effect, engine::ParticleSystem& fx);

}  // namespace studio
