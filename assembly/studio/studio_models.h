#pragma once
// Contestant models, podiums, screens and emotes built from primitives, as
// templates (or scene objects: the builders fill a given root).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "assembly/content.h"
#include "platform/engine.h"

namespace engine {
struct Material;
}

namespace studio {

// Looks read from one entry of studio.json "models/men" / "models/women" / "models/player".
struct ModelLook {
    std::string name;
    glm::vec4 skin{0.96f, 0.8f, 0.66f, 1.0f};
    glm::vec4 shirt{0.2f, 0.5f, 0.9f, 1.0f};
    glm::vec4 hair{0.25f, 0.15f, 0.08f, 1.0f};
    std::string hairStyle = "short";  // short, spiky, flat, bald, long, bun, ponytail, bob
    float height = 1.0f;              // body scale factor
    float width = 1.0f;
    std::string hat = "none";         // none, cap, tophat, crown, beanie, cowboy, party, headphones
    glm::vec4 hatColor{0.15f, 0.15f, 0.2f, 1.0f};
    std::string accessory = "none";   // none, glasses, bowtie, scarf, medal, tie
    glm::vec4 accessoryColor{0.1f, 0.1f, 0.12f, 1.0f};
};

struct PodiumLook {
    std::string name;
    std::string shape = "box";  // box, round, star, desk, pillar, crystal
    glm::vec4 body{0.9f, 0.2f, 0.4f, 1.0f};
    glm::vec4 trim{1.0f, 0.85f, 0.2f, 1.0f};
    glm::vec4 cap{0.95f, 0.1f, 0.1f, 1.0f};
    glm::vec4 border{0.15f, 0.15f, 0.2f, 1.0f};
    std::string topper = "none";  // none, horns, flags, gem, arch, bulbs
};

// `file` is the content file's stem ("studio", "shop"). `def` is the look of
// that very item inside a list (where the shipped item at the same place may
// be another one); null for a look whose one home is the file (the player's).
ModelLook ReadModelLook(const Content& c, const std::string& path, const ModelLook* def, const std::string& file = "studio");
PodiumLook ReadPodiumLook(const Content& c, const std::string& path, const PodiumLook* def,
                          const std::string& file = "studio");

// A contestant: Animator (states Idle / Success / Fail / Win), IKManager,
// body, head, hair, arms reaching for the hand bones. Faces its +z axis.
void BuildModel(engine::Engine& e, engine::GameObject& root, const ModelLook& look, const Content& c);
// The podium's screen template: a frame (border) and a lit panel, dark at first.
engine::GameObject& BuildScreenTemplate(engine::Engine& e, const Content& c);
// A podium with its PupitreScript: body, cap, screen mount, hand targets,
// buzz sparks and a decoration switched on by ActivateEffect. Front is +z.
void BuildPodium(engine::Engine& e, engine::GameObject& root, const PodiumLook& look, engine::GameObject& screen,
                 const Content& c);
// An emote that pops, rises and removes itself.
engine::GameObject& BuildEmoteTemplate(engine::Engine& e, const Content& c, const std::string& path,
                                       const std::string& defaultShape = "smile");

}  // namespace studio
