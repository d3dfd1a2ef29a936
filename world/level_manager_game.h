#pragma once
// The game's level manager: level label, background colour per level and the
// studio set drawn for each match, or the league set with the flag.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/material.h"
#include "platform/ui.h"
#include "world/level_manager.h"
#include "world/level_manager_script_theme.h"

class LevelManagerGame : public engine::Behaviour<LevelManagerGame, LevelManager> {
public:
    engine::Ref<engine::Text> textLevel;
    int onBoardingLevel = 0;
    std::vector<glm::vec4> colorBackground;
    int levelRating = 0;
    std::vector<engine::Ref<ScriptTheme>> listTheme;
    engine::Ref<ScriptTheme> currentTheme;
    engine::Ref<ScriptTheme> LeagueTheme;

    void Start() override;
    void Update() override;

    bool isOnboarding() const;
    void ChooseTheme();
    void SetPlateau(bool league);
    void SetFlagLeague(std::shared_ptr<engine::Material> flag);
};
