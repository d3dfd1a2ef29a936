#pragma once
// What the 3D pass draws in one frame, read from the scene: the main camera,
// the primitive meshes with their colours, the live particles and the 3D
// texts. Keeping the renderer on this plain description lets it be drawn
// (and tested) apart from the scene's components.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/primitive_meshes.h"
#include "platform/desktop/projection.h"
#include "platform/mesh_data.h"
#include "platform/ui.h"

namespace engine {
class Engine;
}

namespace engine::desktop {

struct MeshDraw {
    Primitive kind = Primitive::Cube;
    glm::mat4 model{1.0f};  // local to world
    glm::vec4 color{1.0f};
    bool unlit = false;     // its flat colour, without lighting
    MeshDataRef custom;     // set: these triangles instead of the primitive
    std::string picture;    // a quad's picture file (empty: none)
    bool operator==(const MeshDraw&) const = default;
};

// The directional light: a face of normal n gets
// color * (ambient + intensity * max(0, dot(n, towardLight))).
struct LightSetup {
    glm::vec3 towardLight = glm::normalize(glm::vec3(-0.35f, 0.85f, -0.4f));
    glm::vec3 color{1.0f};
    float intensity = 0.6f;
    float ambient = 0.45f;
    bool operator==(const LightSetup&) const = default;
};

struct ParticleDraw {
    glm::vec3 position{0.0f};
    float size = 0.1f;  // world units across
    glm::vec4 color{1.0f};
    bool operator==(const ParticleDraw&) const = default;
};

struct TextDraw {
    glm::vec3 position{0.0f};  // centre of the text
    std::string text;
    float lineHeight = 1.0f;  // world units
    glm::vec4 color{1.0f};
    bool bold = false;
    TextAlign alignment = TextAlign::Center;  // of the lines, around the centre
    float maxWidth = 0.0f;                    // world units; 0: no limit
    bool operator==(const TextDraw&) const = default;
};

struct WorldFrame {
    std::optional<CameraView> camera;      // none: nothing 3D is drawn
    glm::vec4 background{0, 0, 0, 1};      // the camera's clear colour
    LightSetup light;                      // the scene's light, or a default one from above
    std::vector<MeshDraw> meshes;
    std::vector<ParticleDraw> particles;
    std::vector<TextDraw> texts;
    // Equal frames give the same picture.
    bool operator==(const WorldFrame&) const = default;
};

// Reads the scene: the main camera's pose and background, the first active
// light, and every active, enabled mesh renderer (skinned ones too), particle
// system and 3D text.
void CollectWorld(Engine& engine, WorldFrame& frame);

}  // namespace engine::desktop
