#pragma once
// What the game tells the engine about itself: the engine knows no game name
// and no screen size of its own.
#include <glm/glm.hpp>

#include "quizstudio_version.h"  // game::kVersion, generated from the project version

namespace game {
// The save's folder under the user's data directory.
inline constexpr const char* kDataFolderName = "quizstudio";
inline constexpr const char* kWindowTitle = "Quiz Studio";
// What the game calls itself on the web (the user agent of its requests).
inline constexpr const char* kProductName = "QuizStudio";
// The installed content, relative to the installed executable's folder
// (cmake/packaging.cmake installs the game and its content there).
inline constexpr const char* kInstalledContentDir = "../share/quizstudio/content";
// The portrait screen the HUD is laid out on, in canvas units.
inline constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};
}  // namespace game
