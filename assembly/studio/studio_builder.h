#pragma once
// The studio in 3D: camera, light, room, studio sets, the three seats with
// their PlayerScript, the model and podium templates, and the props the match
// director shows (searching spinner, confetti, emotes, the league's globe). Built
// from content/studio.json and content/levels.json inside the scene
// definition; every field the game classes read is set before returning.
#include <memory>
#include <vector>

#include "assembly/content.h"
#include "assembly/scene_kind.h"
#include "assembly/studio/league_builder.h"
#include "platform/engine.h"
#include "platform/ref.h"

namespace engine {
class Camera;
class Light;
class ParticleSystem;
struct Material;
}  // namespace engine
class PlayerScript;
class LevelManagerGame;
class ScriptTheme;

struct Studio {
    engine::Ref<engine::GameObject> root;  // parent of the room and the seats
    engine::Ref<engine::Camera> camera;    // the main camera, at its title pose
    engine::Ref<engine::Light> light;

    // Seats, assembled by BuildSeat; the HUD binds its parts to them through
    // hud::BindSeatHud, and the director's seat lists are set from these.
    engine::Ref<PlayerScript> player;
    std::vector<engine::Ref<PlayerScript>> opponents;

    // For GameManager.
    engine::Ref<engine::GameObject> positionStart;      // camera pose during the match
    engine::Ref<engine::GameObject> LoadingObj;         // searching spinner, inactive
    engine::Ref<engine::ParticleSystem> successParticles;
    std::vector<engine::Ref<engine::GameObject>> listEmotHappy;    // templates
    std::vector<engine::Ref<engine::GameObject>> listEmotUnHappy;  // templates
    engine::Ref<engine::GameObject> leagueObj;          // the league's globe, inactive
    LeagueWorld league;                                 // the world map on it
    std::shared_ptr<engine::Material> matRed;           // capture mode: bots
    std::shared_ptr<engine::Material> matBlue;          // capture mode: player

    // The level manager (textLevel is the HUD's) and its sets.
    engine::Ref<LevelManagerGame> levelManager;
    std::vector<engine::Ref<ScriptTheme>> themes;
    engine::Ref<ScriptTheme> leagueTheme;

    // Templates, for the shop when it comes (names are unique).
    std::vector<engine::Ref<engine::GameObject>> menModels;
    std::vector<engine::Ref<engine::GameObject>> womenModels;
    std::vector<engine::Ref<engine::GameObject>> podiums;
    engine::Ref<engine::GameObject> playerModel;   // what the player's seat wears
    engine::Ref<engine::GameObject> playerPodium;
};

// The capture studio has capture seats and no level manager (the first set
// stays), searching spinner or league globe.
Studio BuildStudio(engine::Engine& engine, const Content& content, SceneKind kind = SceneKind::Game);
