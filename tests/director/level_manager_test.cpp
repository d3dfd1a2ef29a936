// Level index, background colour per level and the studio sets.
#include <gtest/gtest.h>

#include <set>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/player_prefs.h"
#include "platform/services/services.h"
#include "services/developer_keys.h"
#include "world/level_manager_game.h"

using engine::PlayerPrefs;

namespace {

// The tests put these into colorBackground in this order, so an expected colour follows from the
// level's place in the cycle of three.
const glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Builds a small level scene and keeps raw pointers into it. The scene definition assigns them
// anew on each load, so a pointer copied before a Load must not be followed after it. The material
// keep belongs to the fixture and not to the scene, so it can be compared by identity after any
// load.
struct LevelTest : ::testing::Test {
    engine::Engine engine;
    LevelManagerGame* lm = nullptr;
    engine::Camera* camera = nullptr;
    engine::Text* label = nullptr;
    std::vector<ScriptTheme*> themes;
    ScriptTheme* league = nullptr;
    engine::MaterialRef keep = engine::MakeMaterial("stand");

    // Preferences outlive a scene, and the tests rely on missing keys as well as on stored ones,
    // so they are cleared on both sides of each test.
    void SetUp() override { PlayerPrefs::DeleteAll(); }
    void TearDown() override { PlayerPrefs::DeleteAll(); }

    void Load(int storedLevel, int onBoarding = 2) {
        // Zero writes nothing, which is how Load(0) stands for a fresh install. It does not erase
        // a level stored by an earlier Load.
        if (storedLevel > 0) PlayerPrefs::SetInt("LM_CurrentLevel", storedLevel);
        // The engine runs this lambda again at each reload, so onBoarding is captured by value:
        // the argument is gone by then.
        engine.SetSceneDefinition([this, onBoarding](engine::Engine& e) {
            camera = &e.CreateObject("Camera").AddComponent<engine::Camera>();
            camera->isMain = true;
            label = &e.CreateObject("Label").AddComponent<engine::Text>();
            // Without the clear, a second load would leave the old scene's sets in the list and
            // ActiveThemes would read through dead pointers.
            themes.clear();
            for (int i = 0; i < 3; ++i) themes.push_back(&e.CreateObject("Theme").AddComponent<ScriptTheme>());
            auto& leagueObj = e.CreateObject("League");
            league = &leagueObj.AddComponent<ScriptTheme>();
            auto& flagRenderer = e.CreateObject("Flag", &leagueObj).AddComponent<engine::MeshRenderer>();
            // Two materials are needed to tell a replaced first slot from a replaced list.
            flagRenderer.materials = {engine::MakeMaterial("old flag"), keep};
            league->Matflag = &flagRenderer;
            lm = &e.CreateObject("Levels").AddComponent<LevelManagerGame>();
            lm->textLevel = label;
            lm->onBoardingLevel = onBoarding;
            lm->colorBackground = {kRed, kGreen, kBlue};
            for (auto* t : themes) lm->listTheme.push_back(t);
            lm->LeagueTheme = league;
        });
        // The first load happens directly. A reload is only requested by the call and carried out
        // by the next step, so it takes one step more before the new scene's first frame.
        if (engine.sceneLoadCount() == 0) {
            engine.LoadScene();
        } else {
            engine.ReloadScene();  // a fresh scene, as after a match
            engine.Step(1.0f / 60);
        }
        engine.Step(1.0f / 60);
    }
    // Adds each flag as 0 or 1. The league set is not in themes and is checked separately.
    int ActiveThemes() const {
        int n = 0;
        for (auto* t : themes) n += t->gameObject().activeSelf();
        return n;
    }
};

TEST_F(LevelTest, FreshInstallIsLevelOneWithTheFirstColour) {
    Load(0);
    EXPECT_EQ(LevelManager::Instance.get(), lm);
    EXPECT_EQ(LevelManager::Game(), lm);
    EXPECT_EQ(lm->CurrentLevelIndex, 1);
    EXPECT_EQ(label->text, "LEVEL 1");
    EXPECT_EQ(camera->backgroundColor, kRed);
}

TEST_F(LevelTest, ColoursCycleWithTheLevel) {
    // With three colours the entry is (level - 1) % 3: level 4 gives 0, red again, and level 8
    // gives 7 % 3 = 1, green.
    const std::pair<int, glm::vec4> cases[] = {{2, kGreen}, {3, kBlue}, {4, kRed}, {8, kGreen}};
    for (const auto& [level, colour] : cases) {
        Load(level);
        EXPECT_EQ(camera->backgroundColor, colour) << "level " << level;
        EXPECT_EQ(label->text, "LEVEL " + std::to_string(level));
    }
}

TEST_F(LevelTest, OnboardingUpToItsLevel) {
    // The onboarding level itself still counts: with a limit of 2, levels 1 and 2 are onboarding
    // and 3 is not.
    for (int level : {1, 2, 3}) {
        Load(level, 2);
        EXPECT_EQ(lm->isOnboarding(), level <= 2) << "level " << level;
    }
}

TEST_F(LevelTest, LevelUpStoresButLeavesLabelAndColourUntilReload) {
    Load(3);
    lm->LevelUp();
    EXPECT_EQ(lm->CurrentLevelIndex, 4);
    EXPECT_EQ(PlayerPrefs::GetInt("LM_CurrentLevel"), 4);
    EXPECT_EQ(label->text, "LEVEL 3");
    EXPECT_EQ(camera->backgroundColor, kBlue);
}

// L raises the level only with the developer option on and no text typed.
TEST_F(LevelTest, DeveloperKeyLRaisesTheLevelOnlyInDeveloperMode) {
    struct Case { bool developer, typing; int level; };
    for (Case c : {Case{true, false, 2}, Case{false, false, 1}, Case{true, true, 1}}) {
        PlayerPrefs::DeleteAll();
        // Writes level 1 again, so a raise in one case does not carry over into the next.
        Load(1);
        DeveloperKeys::SetEnabled(c.developer);
        engine::Input::SetTypingText(c.typing);
        engine::Input::QueueKeyDown(engine::KeyCode::L);
        engine.Step(1.0f / 60);
        // Both switches are static and TearDown does not reset them here, so they go back to off
        // before the next case.
        DeveloperKeys::SetEnabled(false);
        engine::Input::SetTypingText(false);
        EXPECT_EQ(PlayerPrefs::GetInt("LM_CurrentLevel"), c.level) << c.developer << c.typing;
    }
}

TEST_F(LevelTest, OneSetIsDrawnAndTheLeagueSetSwapsWithIt) {
    Load(1);
    EXPECT_EQ(ActiveThemes(), 1);
    ASSERT_TRUE(lm->currentTheme);
    EXPECT_TRUE(lm->currentTheme->gameObject().activeSelf());
    EXPECT_FALSE(league->gameObject().activeSelf());
    // Kept as a plain pointer so that the later comparison proves the same set came back, not just
    // some set.
    ScriptTheme* drawn = lm->currentTheme.get();
    lm->SetPlateau(true);
    EXPECT_EQ(ActiveThemes(), 0);
    EXPECT_TRUE(league->gameObject().activeSelf());
    lm->SetPlateau(false);
    EXPECT_EQ(lm->currentTheme.get(), drawn);  // no new draw
    EXPECT_TRUE(drawn->gameObject().activeSelf());
    EXPECT_FALSE(league->gameObject().activeSelf());
}

TEST_F(LevelTest, EverySetCanBeDrawn) {
    std::set<ScriptTheme*> seen;
    for (int i = 0; i < 40 && seen.size() < 3; ++i) {
        Load(1);
        seen.insert(lm->currentTheme.get());
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LevelTest, FlagReplacesOnlyTheFirstMaterial) {
    Load(1);
    auto flag = engine::MakeMaterial("flag");
    lm->SetFlagLeague(flag);
    const auto& mats = league->Matflag->materials;
    // The size is asserted first because the next two lines index into the list.
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_EQ(mats[0], flag);
    EXPECT_EQ(mats[1], keep);
}

}  // namespace
