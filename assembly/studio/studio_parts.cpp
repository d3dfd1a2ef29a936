/*
 * Creates the studio's small scene pieces and works out their poses. Part and Anchor each hang a
 * new object under the parent they are given and return it, so callers can nest further pieces;
 * Repeat starts from an Anchor and fills it with clones. PlaceLookingAt takes its rotation from
 * LookRotation, and ReadBurst copies content values onto a particle system the caller has already
 * made.
 */
#include "assembly/studio/studio_parts.h"

#include "assembly/designer_fields.h"
#include "platform/material.h"
#include "platform/particle_system.h"
#include "scene_helpers/object_repeater.h"

namespace studio {

namespace {
using BurstFields = DesignerFields<engine::ParticleSystem>;
// The path is empty because ReadBurst passes the effect's own with each Read, so one table serves
// several bursts.
const BurstFields kBurstFields{"studio",
                               "",
                               {
                                   {"burstCount", &engine::ParticleSystem::burstCount},
                                   {"speed", &engine::ParticleSystem::startSpeed},
                                   {"size", &engine::ParticleSystem::startSize},
                                   {"lifetime", &engine::ParticleSystem::startLifetime},
                                   {"gravity", &engine::ParticleSystem::gravity},
                               }};
}  // namespace

engine::GameObject& Part(engine::Engine& e, engine::GameObject& parent, const std::string& name, const PartDesc& desc) {
    auto& obj = e.CreateObject(name, &parent);
    obj.transform().localPosition = desc.position;
    obj.transform().localScale = desc.scale;
    obj.transform().SetLocalEulerAngles(desc.euler);
    auto& r = obj.AddComponent<engine::MeshRenderer>();
    r.mesh = desc.mesh;
    r.materials = {engine::MakeMaterial(name, desc.color, desc.unlit)};
    return obj;
}

engine::GameObject& Anchor(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                           const glm::vec3& localPosition) {
    auto& obj = e.CreateObject(name, &parent);
    obj.transform().localPosition = localPosition;
    return obj;
}

engine::GameObject& Repeat(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                           const engine::GameObject& target, glm::vec3 count, glm::vec3 spacing, glm::vec3 origin) {
    auto& row = Anchor(e, parent, name, origin);
    auto& repeater = row.AddComponent<ObjectRepeater>();
    // The repeater's pointer is not const, hence the cast.
    repeater.Target = const_cast<engine::GameObject*>(&target);
    repeater.CloneCount = count;
    repeater.DistanceBetweenClones = spacing;
    // Runs last, once the target, counts and spacing are set.
    repeater.CloneTarget();
    return row;
}

glm::quat LookRotation(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    // Normalizing a near-zero vector would divide by about zero and give NaNs, so coinciding
    // points get the identity rotation (w comes first).
    if (glm::length(d) < 1e-5f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 dir = glm::normalize(d);
    // Straight up or down has no heading; any upright reference will do.
    const glm::vec3 up = std::abs(dir.y) > 0.999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // The left-handed variant maps +z onto dir; the right-handed one would turn the object's back
    // to the target. From (0,1,4) to (0,1,0), dir is (0,0,-1), a half turn about y.
    return glm::quatLookAtLH(dir, up);
}

void PlaceLookingAt(engine::GameObject& obj, const glm::vec3& position, const glm::vec3& target) {
    obj.transform().localPosition = position;
    obj.transform().localRotation = LookRotation(position, target);
}

void ReadBurst(const Content& c, const std::string& effect, engine::ParticleSystem& fx) {
    kBurstFields.Read(c, effect, fx);
    // Must follow Read, or duration would take the lifetime from before the content was applied.
    fx.duration = fx.startLifetime;
}

}  // namespace studio
