/*
 * Sets up the scene's look for the level: Start writes the label, picks the background colour and
 * draws one studio set. SetPlateau then switches between the drawn set and the league set, whose
 * flag SetFlagLeague fills in.
 */
#include "world/level_manager_game.h"
#include "services/developer_keys.h"

#include <string>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/mesh_renderer.h"
#include "platform/random.h"

void LevelManagerGame::Start() {
    if (textLevel) textLevel->text = "LEVEL " + std::to_string(CurrentLevelIndex);
    const int n = static_cast<int>(colorBackground.size());
    // With n = 3, level 4 gives (3 % 3 + 3) % 3 = 0 and level 0 gives (-1 + 3) % 3 = 2, so the
    // index is not negative. An empty list would divide by zero.
    if (n > 0) {
        // Level 1 takes the first colour; the colours repeat every n levels.
        const int i = static_cast<int>(((static_cast<long long>(CurrentLevelIndex) - 1) % n + n) % n);
        if (auto* cam = engine::Camera::main()) cam->backgroundColor = colorBackground[i];
    }
    ChooseTheme();
}

void LevelManagerGame::Update() {
    if (DeveloperKeys::KeyDown(engine::KeyCode::L)) LevelUp();
}

bool LevelManagerGame::isOnboarding() const { return onBoardingLevel >= CurrentLevelIndex; }

void LevelManagerGame::ChooseTheme() {
    for (auto& theme : listTheme)
        if (theme) theme->gameObject().SetActive(false);
    if (LeagueTheme) LeagueTheme->gameObject().SetActive(false);
    if (listTheme.empty()) return;
    currentTheme = listTheme[engine::Random::Range(0, static_cast<int>(listTheme.size()))];
    if (currentTheme) currentTheme->gameObject().SetActive(true);
}

void LevelManagerGame::SetPlateau(bool league) {
    if (currentTheme) currentTheme->gameObject().SetActive(!league);
    if (LeagueTheme) LeagueTheme->gameObject().SetActive(league);
}

void LevelManagerGame::SetFlagLeague(std::shared_ptr<engine::Material> flag) {
    if (!LeagueTheme || !LeagueTheme->Matflag) return;
    auto& materials = LeagueTheme->Matflag->materials;
    // Read before the assignment below replaces the list, which ends up with two entries: the flag
    // and the former second material, or null.
    auto second = materials.size() > 1 ? materials[1] : nullptr;
    materials = {flag, second};
}
