#pragma once
// The level index: rises with every won normal match and persists.
#include <string>

#include "director/progress_keys.h"
#include "platform/component.h"
#include "platform/ref.h"

class LevelManagerGame;

// Base of the scene's level manager; the scene holds a LevelManagerGame.
class LevelManager : public engine::Component {
public:
    static engine::Ref<LevelManager> Instance;
    static constexpr const char* Key_CurrentLevel = progress::kCurrentLevel;

    int CurrentLevelIndex = 1;

    // Creation: publishes the instance and reads the stored level.
    void Awake() override;

    void LevelUp();
    void StartLevel(int i);

    // The published instance as the game's level manager (null when absent).
    static LevelManagerGame* Game();
};
