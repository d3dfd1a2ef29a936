/*
 * Keeps the level index in memory and in the player prefs, and publishes the scene's manager
 * through Instance.
 */
#include "world/level_manager.h"

#include "platform/player_prefs.h"
#include "platform/saturate.h"
#include "world/level_manager_game.h"

engine::Ref<LevelManager> LevelManager::Instance;

void LevelManager::Awake() {
    Instance = this;
    CurrentLevelIndex = engine::PlayerPrefs::GetInt(Key_CurrentLevel, 1);
}

void LevelManager::LevelUp() {
    // The label and colour follow at the next scene load.
    CurrentLevelIndex = engine::SaturatingAdd(CurrentLevelIndex, 1);
    engine::PlayerPrefs::SetInt(Key_CurrentLevel, CurrentLevelIndex);
}

// Changes the index in memory only; the stored level follows at the next LevelUp, which saves i +
// 1.
void LevelManager::StartLevel(int i) { CurrentLevelIndex = i; }

LevelManagerGame* LevelManager::Game() { return dynamic_cast<LevelManagerGame*>(Instance.get()); }
