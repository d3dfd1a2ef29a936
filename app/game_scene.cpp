/*
 * Returns a scene definition that creates one object named Studio.
 */
#include "app/game_scene.h"

engine::Engine::SceneDefinition GameScene(const std::filesystem::path& contentDir) {
    return [contentDir](engine::Engine& e) { e.CreateObject("Studio"); };
}
