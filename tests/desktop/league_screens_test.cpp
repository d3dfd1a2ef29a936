// The league drawn offscreen in the real game: the league screen with the
// globe facing the current localisation and its flag, and a league match
// with that flag on the league set.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "assembly/content.h"
#include "assembly/game_scene.h"
#include "app/runtime.h"
#include "desktop_fixture.h"
#include "match/game_manager.h"
#include <glm/gtc/quaternion.hpp>

#include "platform/camera.h"
#include "platform/desktop/input_script.h"
#include "platform/desktop/projection.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/temp_dir.h"
#include "platform/ui.h"
#include "world/level_manager_game.h"
#include "world/world_script.h"

using namespace engine;
using namespace desktop_test;

namespace {

// Fixed step, so frame counts stand for game time: 30 frames are half a second and 150 are two and
// a half.
constexpr float kFrame = 1.0f / 60.0f;

class LeagueScreens : public ::testing::Test {
protected:
    void SetUp() override {
        AppOptions o;
        o.dataDir = data.path().string();
        o.contentDir = QS_SOURCE_DIR "/content";
        o.seed = 3;
        o.headless = true;  // the chrono on the run's own clock
        runtime = std::make_unique<Runtime>(o);
        PlayerPrefs::SetInt("Rank", 6);  // the league is open
        game().SetSceneDefinition(GameScene(runtime->content()));
        game().LoadScene();
        Step(30);
    }
    void TearDown() override { runtime.reset(); }
    Engine& game() { return runtime->engine(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) game().Step(kFrame);
    }
    void Press(const std::string& name) {
        glm::vec2 at;
        ASSERT_TRUE(desktop::FindPressPoint(game(), name, at)) << name;
        Input::QueuePointerDown(at);
        Step();
        Input::QueuePointerUp(at);
        Step(6);
    }
    // Where a world point falls in the last picture.
    glm::vec2 OnScreen(const glm::vec3& world) {
        Camera* cam = Camera::main();
        desktop::CameraView view{cam->transform().position(), cam->transform().rotation(), cam->fieldOfView,
                                 cam->nearClipPlane};
        desktop::Projector p(view, glm::vec2(0.0f), glm::vec2(540.0f, 960.0f));
        return p.ToPixel(p.ToView(world));
    }
    WorldScript* World() { return game().FindObjectOfType<WorldScript>(); }

    TempDir data;
    Offscreen screen;
    std::unique_ptr<Runtime> runtime;
};

// A pin that faces the camera lies on the line from the camera to the globe's centre, so both
// project to nearly the same pixel; 6 pixels of difference are allowed.
TEST_F(LeagueScreens, TheLeagueScreenFacesTheCurrentPinAndShowsItsFlag) {
    Press("LeagueButton");
    Step(60);
    WorldScript* world = World();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->currentLoc.IDLocalisation, "LOC_FR");
    auto* pin = world->currentLoc.location.get();
    // Checks the whole chain first, because the lines below follow these pointers.
    ASSERT_TRUE(pin && pin->flagCountry && pin->flagCountry->picture);
    EXPECT_EQ(pin->flagCountry->picture->name, "flag_fr");
    EXPECT_EQ(game().Find("LeagueProgress")->GetComponent<Text>()->text, "00 / 24");

    Picture pic = screen.Render(game());
    const glm::vec2 centre = OnScreen(world->transform().position());
    const glm::vec2 at = OnScreen(pin->pivotEarth->transform().position());
    EXPECT_LT(glm::distance(centre, at), 6.0f) << "the pin faces the camera";
    // The popup's flag stands over the pin: blue, white and red from left to right.
    const glm::vec2 flag = OnScreen(pin->infoPin->transform().position() + glm::vec3(0.0f, 0.0f, 0.0f));
    // Samples lie at -32, 0 and 32 pixels across, one in each stripe, and 12 pixels above the
    // projected point, as pixel y runs downwards.
    const float third = 16.0f;
    EXPECT_TRUE(Near(pic.at(flag + glm::vec2(-2 * third, -12)), Pixel{0, 35, 149, 255}, 60)) << Show(pic.at(flag + glm::vec2(-2 * third, -12)));
    EXPECT_TRUE(Near(pic.at(flag + glm::vec2(0, -12)), Pixel{255, 255, 255, 255}, 40)) << Show(pic.at(flag + glm::vec2(0, -12)));
    EXPECT_TRUE(Near(pic.at(flag + glm::vec2(2 * third, -12)), Pixel{237, 41, 57, 255}, 60)) << Show(pic.at(flag + glm::vec2(2 * third, -12)));
}

// Checks the flag twice: first that the league set holds the right material, then that its colours
// reach the picture.
TEST_F(LeagueScreens, ALeagueMatchShowsTheLocalisationsFlagOnTheLeagueSet) {
    Press("LeagueButton");
    Step(30);
    Press("LeaguePlayButton");
    Step(150);  // the camera is at the studio, the opponents still searched for
    auto* gm = GameManager::instance.get();
    ASSERT_TRUE(gm && gm->isLeague);
    auto* lm = LevelManager::Game();
    ASSERT_TRUE(lm && lm->LeagueTheme && lm->LeagueTheme->gameObject().activeInHierarchy());
    // Slot 0 holds the flag, which changes with the localisation; slot 1 holds the frame, which
    // must survive that change.
    auto& materials = lm->LeagueTheme->Matflag->materials;
    ASSERT_EQ(materials.size(), 2u);
    ASSERT_TRUE(gm->scriptLeague);
    EXPECT_EQ(materials[0], gm->scriptLeague->currentLoc.location->flagCountry);
    ASSERT_NE(materials[1], nullptr) << "the frame stays";

    Picture pic = screen.Render(game());
    auto& flag = lm->LeagueTheme->Matflag->transform();
    // The width of the flag in world units. Three equal stripes have their outer centres a third
    // of the width to either side, so w / 3 samples the middle of the blue and the red.
    const float w = flag.lossyScale().x;
    const glm::vec2 left = OnScreen(flag.position() + glm::vec3(-w / 3, -0.85f, 0.0f));
    const glm::vec2 right = OnScreen(flag.position() + glm::vec3(w / 3, -0.85f, 0.0f));
    EXPECT_TRUE(Near(pic.at(left), Pixel{0, 35, 149, 255}, 70)) << Show(pic.at(left));
    EXPECT_TRUE(Near(pic.at(right), Pixel{237, 41, 57, 255}, 70)) << Show(pic.at(right));
}

// A league match pays no coins: its match bar shows no winnings (a normal
// match does). Once the city is won, the line under its outfit no longer
// says to win here; once the outfit is owned, only the owned marker shows.
TEST_F(LeagueScreens, NoUnpaidWinningsAndTheRewardLineFollowsTheCity) {
    Press("LeagueButton");
    Step(30);
    auto* caption = game().Find("LeagueRewardCaption")->GetComponent<Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "WIN HERE TO EARN THIS OUTFIT");
    Press("LeaguePlayButton");
    Step(150);
    ASSERT_TRUE(GameManager::instance && GameManager::instance->isLeague);
    GameObject* pending = game().Find("PendingCoins", true);
    ASSERT_NE(pending, nullptr);
    EXPECT_FALSE(pending->activeInHierarchy()) << "no \"WON\" box in a league match";

    PlayerPrefs::SetInt("WIN_LOC_FR", 1);
    game().ReloadScene();
    Step(30);
    Press("LeagueButton");
    Step(30);
    caption = game().Find("LeagueRewardCaption")->GetComponent<Text>();
    EXPECT_EQ(caption->text, "ITS OUTFIT CAN TURN UP IN A CHEST");
    EXPECT_TRUE(caption->gameObject().activeInHierarchy());
}

// The drag area over the globe is drawn by nothing; a scripted drag across it
// turns the globe, hides the pin's info card, and the release turns the globe
// back to the current pin.
TEST_F(LeagueScreens, DraggingTheGlobeTurnsItAndTheReleaseReturnsToThePin) {
    Press("LeagueButton");
    Step(90);
    WorldScript* world = World();
    ASSERT_NE(world, nullptr);
    auto* pin = world->currentLoc.location.get();
    ASSERT_TRUE(pin && pin->infoPin);
    const glm::quat facing = world->transform().rotation();
    ASSERT_GT(pin->infoPin->transform().localScale.x, 0.9f) << "the info card is up";
    screen.Render(game());

    // 2 s into the script: a 0.5 s drag of 300 units right across the globe.
    desktop::ScriptPlayer player(desktop::ParseInputScript("0.1 drag -150 300 150 300 0.5\n"));
    double now = 0.0;
    auto Run = [&](double until) {
        while (now < until - 1e-9) {
            now += kFrame;
            player.Feed(game(), now);
            game().Step(kFrame);
        }
    };
    Run(0.45);  // mid-drag
    EXPECT_GT(glm::degrees(glm::angle(world->transform().rotation() * glm::inverse(facing))), 20.0f)
        << "the drag turns the globe";
    EXPECT_LT(pin->infoPin->transform().localScale.x, 0.5f) << "the info card hides while the globe turns";
    Run(4.0);  // released, back on the pin
    EXPECT_TRUE(player.finished());
    EXPECT_TRUE(player.problems().empty());
    EXPECT_LT(glm::degrees(glm::angle(world->transform().rotation() * glm::inverse(facing))), 1.0f)
        << "the release turns the globe back to the current pin";
    Picture pic = screen.Render(game());
    const glm::vec2 centre = OnScreen(world->transform().position());
    const glm::vec2 at = OnScreen(pin->pivotEarth->transform().position());
    EXPECT_LT(glm::distance(centre, at), 6.0f);
}

}  // namespace
