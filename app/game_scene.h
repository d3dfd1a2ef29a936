#pragma once
// The scene definition of the game: builds the studio from the content folder.
#include <filesystem>

#include "platform/engine.h"

engine::Engine::SceneDefinition GameScene(const std::filesystem::path& contentDir);
