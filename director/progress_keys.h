#pragma once
// Preference keys of the player's progress that the layers below the world
// read directly (the level manager in world/ owns and writes them).
namespace progress {
inline constexpr const char* kCurrentLevel = "LM_CurrentLevel";
}  // namespace progress
