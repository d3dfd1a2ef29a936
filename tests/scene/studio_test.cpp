// The studio as the game content builds it: every 3D field the game classes
// read, the templates behind the bots' reveal, the camera framing, the bots'
// accuracy as a game, and the fallbacks of broken content.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "assembly/content.h"
#include "scene_helpers/studio_arm.h"
#include "assembly/studio/studio_builder.h"
#include "scene_helpers/studio_emote.h"
#include "assembly/studio/studio_seats.h"
#include "match/buzzer_screen.h"
#include "match/ik_manager.h"
#include "match/player_script.h"
#include "match/win_odds.h"
#include "match/pupitre_script.h"
#include "platform/engine.h"
#include "platform/log_capture.h"
#include "platform/mesh_renderer.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/render_model.h"
#include "platform/services/services.h"
#include "platform/temp_dir.h"
#include "screens/capture/player_script_ua.h"
#include "world/level_manager_game.h"
#include "world/level_manager_script_theme.h"
#include "world/world_script.h"

namespace {

using engine::GameObject;
using TypeGame = PlayerScript::TypeGame;
using Row = PlayerScript::PourcentageOpponent;
// One step is a sixtieth of a second, so the frame counts passed to Step below read as time:
// Step(6) is 0.1 s and Step(20) a third of a second.
constexpr float kFrame = 1.0f / 60.0f;
// Width over height of an upright screen, 0.5625. The framing test depends on it, since a narrow
// view cuts off the sides first.
constexpr float kAspect = 1080.0f / 1920.0f;

// Shared ground of the tests: an engine, the content it is built from, and the handles of the
// built studio. Members are destroyed in reverse order, so the handles and the content go before
// the engine that owns the scene. Keep the engine declared ahead of them.
class StudioScene : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::RecordingServices services = engine::Services::UseRecordingDoubles();
    Content content;
    Studio s;

    // Saved preferences outlive a test, so they are wiped on both sides of it, and the fixed seed
    // makes random draws repeat from run to run. A test that needs a saved value sets it after
    // this and before Load.
    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        engine::Random::InitState(77);
    }
    void TearDown() override { engine::PlayerPrefs::DeleteAll(); }

    // Can be called several times in one test, with another folder or the same one: the content is
    // replaced first, then the scene is built from it. One frame has run by the time it returns.
    void Load(const std::filesystem::path& dir = QS_SOURCE_DIR "/content") {
        content = Content::Load(dir);
        // The definition is kept by the engine and runs again on ReloadScene. It reads the content
        // member at that moment and overwrites the studio handles, so a raw pointer taken from
        // them earlier must not be used after a load or reload.
        engine.SetSceneDefinition([this](engine::Engine& e) { s = BuildStudio(e, content); });
        engine.LoadScene();
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    // The player comes first, then the bots in their own order. The raw pointers are only good
    // until the next load, so call it afresh after one.
    std::vector<PlayerScript*> Seats() const {
        std::vector<PlayerScript*> all{s.player.get()};
        for (auto& b : s.opponents) all.push_back(b.get());
        return all;
    }
};

glm::vec3 Pos(const GameObject* o) { return o->transform().position(); }

// Viewport point of a world position seen from an object's pose.
glm::vec3 SeenFrom(engine::Camera& cam, const GameObject& pose, glm::vec3 world) {
    // This moves the studio's real camera and leaves it there. A caller who still needs the
    // camera's first pose has to copy it before the first call.
    cam.transform().SetPosition(pose.transform().position());
    cam.transform().SetRotation(pose.transform().rotation());
    return cam.WorldToViewport(world, kAspect);
}

// A failed ASSERT in a helper leaves the helper only, not the test that called it. It keeps the
// lines below from using a null component, and the trace adds the template's name to the message.
void ExpectModelTemplate(const GameObject& t) {
    SCOPED_TRACE(t.name);
    auto* anim = t.GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_NE(t.GetComponent<IKManager>(), nullptr);
    EXPECT_TRUE(anim->leftHandBone && anim->rightHandBone);
    EXPECT_FALSE(anim->transitions.empty());
}

void ExpectPodiumTemplate(const GameObject& t) {
    SCOPED_TRACE(t.name);
    auto* p = t.GetComponent<PupitreScript>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->posHandRight && p->posHandLeft && p->posScreen && p->buzzerButton && p->effectParticule);
    EXPECT_FALSE(p->listObjActivable.empty());
    // The screen is a template of its own that the podium refers to, so its parts are looked up on
    // that object and not on the podium.
    ASSERT_TRUE(p->screenTemplate);
    auto* screen = p->screenTemplate->GetComponent<ScriptScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->listSpriteInfo.empty());
    EXPECT_FALSE(screen->meshRendererBorder.empty());
    EXPECT_NE(screen->colorPress, screen->colorRight);
    EXPECT_NE(screen->colorRight, screen->colorWrong);
    for (auto& lit : screen->listSpriteInfo) EXPECT_FALSE(lit->gameObject().activeSelf()) << "screens start dark";
}

// --- every field the game reads -----------------------------------------------

TEST_F(StudioScene, ContentStudioFillsEverySeatAndDirectorField) {
    Load();
    ASSERT_TRUE(s.player);
    ASSERT_EQ(s.opponents.size(), 2u);
    EXPECT_TRUE(s.player->isPlayer);
    for (auto* seat : Seats()) {
        SCOPED_TRACE(seat->gameObject().name);
        // All the references are joined in one check, so a failure tells which seat is incomplete
        // through the trace, but not which field.
        EXPECT_TRUE(seat->LoadingPos && seat->posCamera && seat->InfoPlayer && seat->InfoRank && seat->namePlayer &&
                    seat->rankText && seat->model3D && seat->posPupitre && seat->posEmot && seat->ampouleIdea &&
                    seat->bulleTyping && seat->TextTyping && seat->spawnParticle && seat->DieEffect &&
                    seat->SpokeEffect && seat->reflection && seat->matBurn);
        // The chance is a percentage: zero would mean a seat that never shows an emote, and 100 is
        // still allowed.
        EXPECT_GT(seat->chanceEmote, 0.0f);
        EXPECT_LE(seat->chanceEmote, 100.0f);
        // The pair is a range, shortest then longest. Equal ends are accepted, but the shortest
        // must be above zero.
        EXPECT_GT(seat->reflectionAfterAnswerPlayer.x, 0.0f);
        EXPECT_LE(seat->reflectionAfterAnswerPlayer.x, seat->reflectionAfterAnswerPlayer.y);
        EXPECT_TRUE(seat->Buzzer) << "every podium mount holds a podium from the start";
    }
    for (auto& bot : s.opponents) {
        SCOPED_TRACE(bot->gameObject().name);
        EXPECT_FALSE(bot->isPlayer);
        ASSERT_EQ(bot->listPourcentage.size(), 3u);
        // With exactly three rows, three different types prove both that no kind of match is left
        // out and that none is given twice.
        std::set<TypeGame> types;
        for (auto& row : bot->listPourcentage) types.insert(row.type);
        EXPECT_EQ(types.size(), 3u) << "a row for every kind of match";
        EXPECT_GE(bot->listSkinMen.size(), 4u);
        EXPECT_GE(bot->listSkinWomen.size(), 4u);
        EXPECT_GE(bot->listPupitre.size(), 3u);
    }

    ASSERT_TRUE(s.camera);
    EXPECT_TRUE(s.camera->isMain);
    EXPECT_EQ(engine::Camera::main(), s.camera.get());
    EXPECT_TRUE(s.light && s.positionStart && s.successParticles && s.matRed && s.matBlue);
    ASSERT_TRUE(s.LoadingObj && s.leagueObj);
    EXPECT_FALSE(s.LoadingObj->activeSelf()) << "the opening shows the spinner";
    EXPECT_FALSE(s.leagueObj->activeSelf()) << "the league screen shows the globe";
    EXPECT_FALSE(s.listEmotHappy.empty());
    EXPECT_FALSE(s.listEmotUnHappy.empty());
    for (auto& emote : s.listEmotHappy) EXPECT_NE(emote->GetComponent<StudioEmote>(), nullptr);

    ASSERT_TRUE(s.levelManager);
    EXPECT_EQ(s.levelManager->listTheme.size(), 3u);
    EXPECT_FALSE(s.levelManager->colorBackground.empty());
    ASSERT_TRUE(s.levelManager->LeagueTheme);
    ASSERT_TRUE(s.levelManager->LeagueTheme->Matflag);
    EXPECT_GE(s.levelManager->LeagueTheme->Matflag->materials.size(), 2u) << "flag, then the frame";
    EXPECT_EQ(LevelManager::Game(), s.levelManager.get());
}

// Rows built by the repeaters keep the room's layout: the light panels
// spread evenly along the top of the back wall, and a capture studio has
// capture seats but no level manager, spinner or globe.
TEST_F(StudioScene, RepeatedRowsSpanTheWallAndTheCaptureStudioHasOnlyTheMatch) {
    Load();
    GameObject* row = engine.Find("LightPanels", true);
    ASSERT_NE(row, nullptr);
    // The 6 here and the floor size below are used only when the content leaves the key out. They
    // have to agree with the builder's own defaults, or the test would measure against another
    // room.
    const int n = content.Int("studio", "room/panelCount", 6);
    ASSERT_EQ(static_cast<int>(row->children().size()), n);
    // The row takes 85% of the floor's width and is centred on zero. A floor 18 wide gives a span
    // of 15.3, so the first panel is at -7.65 and the last at 7.65.
    const float span = content.Vec2("studio", "room/floorSize", {18.0f, 16.0f}).x * 0.85f;
    EXPECT_NEAR(row->children().front()->transform().position().x, -span * 0.5f, 1e-4f);
    EXPECT_NEAR(row->children().back()->transform().position().x, span * 0.5f, 1e-4f);
    ASSERT_NE(engine.Find("Ring", true), nullptr);
    EXPECT_EQ(engine.Find("Ring", true)->children().size(), 8u);

    // Replacing the definition builds nothing by itself; the reload below runs it. The same
    // content is used again, so what differs afterwards comes from the scene kind alone.
    engine.SetSceneDefinition([this](engine::Engine& e) { s = BuildStudio(e, content, SceneKind::Capture); });
    engine.ReloadScene();
    Step(2);
    EXPECT_EQ(s.levelManager.get(), nullptr);
    EXPECT_EQ(engine.Find("SearchingSpinner", true), nullptr);
    EXPECT_EQ(engine.Find("LeagueGlobe", true), nullptr);
    for (PlayerScript* seat : Seats()) {
        // The capture seats are a derived class held through the same base pointers, so the cast
        // is what tells them from the seats of the game.
        EXPECT_NE(dynamic_cast<PlayerScript_UA*>(seat), nullptr);
        EXPECT_EQ(seat->InfoRank.get(), nullptr);
        EXPECT_TRUE(seat->listPourcentage.empty());
    }
}

TEST_F(StudioScene, TemplatesAreCompleteAndNamedApart) {
    Load();
    // Men, women and the player's model go in one list, because names must differ across the three
    // groups and not just inside one.
    std::vector<engine::Ref<GameObject>> models = s.menModels;
    models.insert(models.end(), s.womenModels.begin(), s.womenModels.end());
    models.push_back(s.playerModel);
    std::set<std::string> names;
    for (auto& m : models) {
        ExpectModelTemplate(*m);
        names.insert(m->name);
    }
    EXPECT_EQ(names.size(), models.size()) << "the reveal tells models apart by name";
    EXPECT_EQ(s.player->nameSkin, s.playerModel->name);

    std::set<std::string> podiumNames{s.playerPodium->name};
    ExpectPodiumTemplate(*s.playerPodium);
    for (auto& p : s.podiums) {
        ExpectPodiumTemplate(*p);
        podiumNames.insert(p->name);
    }
    // The set also holds the player's podium, hence the one added to the number of bot podiums. A
    // shared name would make the set smaller.
    EXPECT_EQ(podiumNames.size(), s.podiums.size() + 1);
}

// --- the studio at play -------------------------------------------------------

TEST_F(StudioScene, FirstFrameDrawsOneSetAndTheLevelColour) {
    // The level has to be saved before Load, because the background colour is already settled by
    // the first frame.
    engine::PlayerPrefs::SetInt(LevelManager::Key_CurrentLevel, 2);
    Load();
    int shown = 0;
    // Counting the active sets catches both mistakes, none shown and several shown at once. Being
    // active in the hierarchy also takes the parents into account.
    for (auto& set : s.themes) shown += set->gameObject().activeInHierarchy() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(s.leagueTheme->gameObject().activeSelf());
    const auto& colours = s.levelManager->colorBackground;
    // Levels count from 1 and colours from 0, so level 2 takes index 1. The remainder wraps round
    // a short list: with a single colour, 1 % 1 gives index 0.
    EXPECT_EQ(s.camera->backgroundColor, colours[1 % colours.size()]);

    // The call swaps the sets at once, with no frame stepped in between: the league's set comes on
    // and the ordinary ones go off.
    s.levelManager->SetPlateau(true);
    EXPECT_TRUE(s.leagueTheme->gameObject().activeInHierarchy());
    for (auto& set : s.themes) EXPECT_FALSE(set->gameObject().activeInHierarchy());
}

// Hands reach the podium's targets through the IK, and the arms follow them.
void ExpectHandsOnBuzzer(PlayerScript& seat) {
    // Needs a seat that already wears a model and holds a podium, and at least one frame stepped
    // since the last change, because the hands and arms are placed during the frame.
    SCOPED_TRACE(seat.gameObject().name + " wearing " + seat.nameSkin);
    ASSERT_TRUE(seat.anim && seat.Buzzer);
    const float eps = 1e-3f;
    const glm::vec3 right = Pos(seat.anim->rightHandBone.get()), left = Pos(seat.anim->leftHandBone.get());
    EXPECT_LT(glm::distance(right, Pos(seat.Buzzer->posHandRight.get())), eps);
    EXPECT_LT(glm::distance(left, Pos(seat.Buzzer->posHandLeft.get())), eps);
    std::vector<StudioArm*> arms;
    seat.model3D->GetComponentsInChildren<StudioArm>(arms);
    ASSERT_EQ(arms.size(), 2u);
    for (auto* arm : arms) {
        // An arm is a single piece stretched between two points, so its own position has to be the
        // middle. A shoulder at height 1.4 and a hand at 1.0 put it at 1.2.
        const glm::vec3 mid = (Pos(arm->shoulder.get()) + Pos(arm->hand.get())) * 0.5f;
        EXPECT_LT(glm::distance(arm->transform().position(), mid), eps);
    }
}

TEST_F(StudioScene, PlayerSeatWearsItsModelWithHandsOnTheBuzzer) {
    Load();
    Step();
    ASSERT_TRUE(s.player->ikM);
    EXPECT_TRUE(s.player->ikM->ikActive);
    EXPECT_FLOAT_EQ(s.player->ikM->currentHeight, 1.0f);
    ExpectHandsOnBuzzer(*s.player);
}

// One bot goes through all the pairs in turn, so each change also has to clear away what the pair
// before it left behind.
TEST_F(StudioScene, EveryBotModelAndPodiumCombinationPlacesTheHands) {
    Load();
    PlayerScript& bot = *s.opponents[0];
    std::vector<engine::Ref<GameObject>> models = s.menModels;
    models.insert(models.end(), s.womenModels.begin(), s.womenModels.end());
    for (auto& podium : s.podiums) {
        for (auto& model : models) {
            // The podium is replaced before the model, so the new model finds its hand targets in
            // place. Both mounts are checked after two frames, when one child each must remain.
            bot.SetSkinPupitre(*podium);
            bot.SetSkin(*model);
            Step(2);
            ExpectHandsOnBuzzer(bot);
            EXPECT_EQ(bot.posPupitre->childCount(), 1) << "the previous podium is gone";
            EXPECT_EQ(bot.model3D->childCount(), 1) << "the previous model is gone";
        }
    }
}

// The seats go through the opening as the director runs it.
// The arms are stretched again only when something they hang on moved: after
// any move, each arm's pose is the one stretching it afresh gives, to the
// bit, and the hands are on the buzzer.
TEST_F(StudioScene, ArmsAndHandsFollowEveryMoveToTheBit) {
    Load();
    Step();
    PlayerScript& seat = *s.player;
    std::vector<StudioArm*> arms;
    seat.model3D->GetComponentsInChildren<StudioArm>(arms);
    ASSERT_EQ(arms.size(), 2u);
    // The target is looked up on each call through the seat's current podium, so the moves below
    // do not hold a pointer of their own to it.
    auto buzzerHand = [&] { return seat.Buzzer->posHandRight.get(); };
    struct Case {
        std::string what;
        std::function<void()> move;
    };
    // The moves are not undone: each case starts from the pose the earlier ones left. The first
    // changes nothing, and shows that an arm left alone still holds exactly the pose a fresh
    // stretch would give.
    const Case cases[] = {
        {"nothing", [] {}},
        {"the seat turned", [&] { seat.transform().Rotate({0, 7, 0}); }},
        {"the model moved", [&] { seat.model3D->transform().localPosition.y += 0.05f; }},
        {"the buzzer target moved", [&] { buzzerHand()->transform().localPosition.x += 0.02f; }},
        {"an arm pushed by someone else", [&] { arms[0]->transform().localPosition = {5, 5, 5}; }},
        {"a hand pushed by someone else", [&] { arms[1]->hand->transform().localPosition.z -= 0.3f; }},
        {"an arm made thicker", [&] { arms[0]->thickness *= 2; }},
    };
    // Position, rotation and scale are 3, 4 and 3 floats, which gives the 10 slots, the offsets 3
    // and 7, and the sizes of 12, 16 and 12 bytes. Comparing bytes leaves no tolerance: even 0 and
    // -0 count as different.
    auto bits = [](const engine::Transform& t) {
        std::array<float, 10> b;
        std::memcpy(b.data(), &t.localPosition, 12);
        std::memcpy(b.data() + 3, &t.localRotation, 16);
        std::memcpy(b.data() + 7, &t.localScale, 12);
        return b;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.move();
        Step();
        ExpectHandsOnBuzzer(seat);
        for (StudioArm* arm : arms) {
            // The pose must be copied before Follow, which writes to the same transform. The copy
            // is what the frame left, and what follows is the arm stretched again from the same
            // shoulder and hand.
            const auto placed = bits(arm->transform());
            arm->Follow();
            EXPECT_EQ(std::memcmp(placed.data(), bits(arm->transform()).data(), sizeof placed), 0);
        }
    }
}

// Init puts the seats in their waiting state, and DisplayOpponent then reveals a bot with a model
// drawn from its lists. The checks between the two calls need that order.
TEST_F(StudioScene, OpeningHidesThenRevealsEachBotFromItsLists) {
    Load();
    for (auto* seat : Seats()) seat->Init(5, 1);
    for (auto& bot : s.opponents) {
        EXPECT_FALSE(bot->model3D->activeSelf()) << "nobody stands at a bot's podium before the search";
        EXPECT_EQ(bot->InfoPlayer->transform().localScale, glm::vec3(0.0f));
        // The rank's scale is read with its parents' scales multiplied in, so it is zero as soon
        // as something above it is shrunk to nothing, whatever its own scale says.
        EXPECT_EQ(bot->InfoRank->transform().lossyScale().x, 0.0f) << "a bot's rank shows with its name";
        EXPECT_EQ(bot->ampouleIdea->transform().localScale, glm::vec3(0.0f));
    }
    EXPECT_GT(s.player->InfoRank->transform().lossyScale().x, 0.0f) << "the player's rank shows on the title view";

    // Which model a bot gets is random, so the test accepts the name of any man or woman template.
    // The player's model is not added to the set.
    std::set<std::string> allowed;
    for (auto* list : {&s.menModels, &s.womenModels})
        for (auto& m : *list) allowed.insert(m->name);
    for (auto& bot : s.opponents) bot->DisplayOpponent();
    // Twenty frames are enough for the name plate to grow to full size, which the check on its
    // scale relies on. A slower reveal would need more frames here.
    Step(20);
    for (auto& bot : s.opponents) {
        SCOPED_TRACE(bot->gameObject().name);
        EXPECT_TRUE(bot->model3D->activeSelf());
        EXPECT_TRUE(allowed.count(bot->nameSkin));
        EXPECT_NEAR(bot->InfoPlayer->transform().localScale.x, 1.0f, 1e-4f);
        EXPECT_GT(bot->InfoRank->transform().lossyScale().x, 0.5f);
        ExpectHandsOnBuzzer(*bot);
        for (auto& deco : bot->Buzzer->listObjActivable) EXPECT_TRUE(deco->activeSelf()) << "the podium lights up";
    }
}

TEST_F(StudioScene, BuzzLightsTheScreenThenTheRevealColours) {
    Load();
    PupitreScript& podium = *s.player->Buzzer;
    ASSERT_TRUE(podium.currentScreen);
    ScriptScreen& screen = *podium.currentScreen;
    auto lit = [&] { return screen.listSpriteInfo.front()->gameObject().activeSelf(); };
    // The resting height is noted before the buzz, because the button is moved by the press and
    // has to come back to this same place.
    const float rest = podium.buzzerButton->transform().localPosition.y;
    EXPECT_FALSE(lit());

    s.player->ReplyAnswer();
    Step(6);  // 0.1 s: past the dip
    EXPECT_TRUE(lit());
    EXPECT_EQ(screen.listSpriteInfo.front()->GetColor(), screen.colorPress);
    // With the six frames above this makes 18, or 0.3 s since the buzz, by which time the button
    // is back up.
    Step(12);
    EXPECT_NEAR(podium.buzzerButton->transform().localPosition.y, rest, 1e-4f);

    // The result recolours a screen that is already lit; switching it off is a separate call. The
    // colour and the lit state are therefore checked one after the other.
    podium.SetColorBuzzer(PupitreScript::State::Win);
    EXPECT_EQ(screen.listSpriteInfo.front()->GetColor(), screen.colorRight);
    podium.DisplayInfoBuzzer(false);
    EXPECT_FALSE(lit());
}

TEST_F(StudioScene, EmotePopsRisesAndLeaves) {
    Load();
    const glm::vec3 at = Pos(s.player->posEmot.get());
    for (auto* list : {&s.listEmotHappy, &s.listEmotUnHappy}) {
        auto& emote = engine::Instantiate(*list->front(), nullptr, at, glm::quat(1, 0, 0, 0));
        // The reference turns false once the object is destroyed, which is how the end is seen.
        // The plain reference above must not be used after that point.
        engine::Ref<GameObject> ref(emote);
        const float life = emote.GetComponent<StudioEmote>()->lifetime;
        // At 60 frames a second, life * 30 frames is half the lifetime, so the emote must still be
        // there and have risen. For 1.5 s that is 45 frames.
        Step(static_cast<int>(life * 30.0f));
        ASSERT_TRUE(ref);
        EXPECT_GT(Pos(ref.get()).y, at.y);
        // The second half has three frames more, as both casts drop a fraction of a frame and the
        // end must be safely passed. For 1.5 s this gives 45 + 48 = 93 frames against a life of
        // 90.
        Step(static_cast<int>(life * 30.0f) + 3);
        EXPECT_FALSE(ref) << "an emote removes itself";
    }
}

// --- camera framing -----------------------------------------------------------

TEST_F(StudioScene, MatchCameraSeesEverySeatAndTheWinCameraItsWinner) {
    Load();
    engine::Camera& cam = *s.camera;
    // The title pose is copied to an object of its own, since SeenFrom moves the camera on its
    // first use and the opening pose would be lost.
    engine::GameObject& titlePose = engine.CreateObject("TitlePose");
    titlePose.transform().SetPosition(cam.transform().position());
    titlePose.transform().SetRotation(cam.transform().rotation());
    // Viewport coordinates run from 0 to 1 across the screen, and a positive z means in front of
    // the camera. A point behind it could still give x and y inside the range, so z is checked
    // too.
    auto inView = [](glm::vec3 v, float margin) {
        return v.z > 0.0f && v.x > margin && v.x < 1.0f - margin && v.y > margin && v.y < 1.0f - margin;
    };
    for (auto* seat : Seats()) {
        SCOPED_TRACE(seat->gameObject().name);
        // The test points are heights above the mounts, 1.8 for a head and 1.1 for a podium top,
        // and not measured from the models. Changing the size of the models does not move them.
        const glm::vec3 head = Pos(seat->model3D.get()) + glm::vec3(0.0f, 1.8f, 0.0f);
        const glm::vec3 podiumTop = Pos(seat->posPupitre.get()) + glm::vec3(0.0f, 1.1f, 0.0f);
        // The answers cover the lower part of the screen during the match.
        glm::vec3 v = SeenFrom(cam, *s.positionStart, head);
        EXPECT_TRUE(inView(v, 0.05f)) << v.x << "," << v.y;
        EXPECT_GT(v.y, 0.5f);
        v = SeenFrom(cam, *s.positionStart, podiumTop);
        EXPECT_TRUE(inView(v, 0.05f)) << v.x << "," << v.y;
        // Both ends of the name plate (1.6 wide) stay on screen.
        for (float side : {-0.8f, 0.8f}) {
            // The offsets are in the plate's own space, so its turn and scale count when the two
            // ends are placed in the world.
            v = SeenFrom(cam, *s.positionStart, seat->InfoPlayer->transform().TransformPoint({side, 0.0f, 0.0f}));
            EXPECT_TRUE(inView(v, 0.03f)) << v.x << "," << v.y;
        }
        // The winner's close-up shows the head centred across and above the
        // results board, which covers the middle of the screen.
        v = SeenFrom(cam, *seat->posCamera, head);
        EXPECT_TRUE(v.z > 0.0f && v.x > 0.3f && v.x < 0.7f && v.y > 0.62f && v.y < 0.95f) << v.x << "," << v.y;
        // The spinner shows where the model will appear.
        v = SeenFrom(cam, *s.positionStart, Pos(seat->LoadingPos.get()));
        EXPECT_TRUE(inView(v, 0.05f));
        // The title view shows the whole studio.
        v = SeenFrom(cam, titlePose, head);
        EXPECT_TRUE(inView(v, 0.1f)) << v.x << "," << v.y;
    }
    // The league screen's globe sits in front of the title view.
    const glm::vec3 globe = SeenFrom(cam, titlePose, Pos(s.leagueObj.get()));
    EXPECT_TRUE(inView(globe, 0.2f)) << globe.x << "," << globe.y;
    EXPECT_LT(globe.z, glm::distance(titlePose.transform().position(), Pos(s.player->model3D.get())));
}

// --- the bots as a game -------------------------------------------------------

// The exact chance of a win with the shipped rows of one kind.
double PlayerWinChance(const std::vector<Row>& bot1, const std::vector<Row>& bot2, TypeGame type, int turns, double p) {
    // The result of the search is used without a check, so both lists must hold a row of the
    // wanted type. ReadAccuracyRows gives one for each type, even for a bot the content does not
    // know.
    auto rowOf = [type](const std::vector<Row>& rows) {
        return *std::find_if(rows.begin(), rows.end(), [type](const Row& r) { return r.type == type; });
    };
    return PlayerWinChance(rowOf(bot1), rowOf(bot2), turns, p);
}

// Only the content is loaded and no scene is built: the odds are calculated from the rows, not
// played out, so the bounds below do not depend on the random seed.
TEST_F(StudioScene, BotsLoseToADecentPlayerEarlyAndContestLater) {
    content = Content::Load(QS_SOURCE_DIR "/content");
    const auto bot1 = studio::ReadAccuracyRows(content, "bot1");
    const auto bot2 = studio::ReadAccuracyRows(content, "bot2");
    for (auto& rows : {bot1, bot2})
        for (auto& r : rows)
            for (int v : {r.LastTurnWinning, r.LastTurnEquality, r.LastTurnLosingSmall, r.LastTurnLosingBig,
                          r.TurnWinning, r.TurnEquality, r.TurnLosingSmall, r.TurnLosingBig}) {
                EXPECT_GE(v, 0);
                EXPECT_LE(v, 100);
            }
    const int turns = content.Int("match", "countTurn", 5);
    // The last argument is the player's chance of knowing an answer. The three kinds are compared
    // at the same 0.7, so the differences come from the bots' rows alone.
    const double onboarding = PlayerWinChance(bot1, bot2, TypeGame::OnBoarding, turns, 0.7);
    const double normal = PlayerWinChance(bot1, bot2, TypeGame::Normal, turns, 0.7);
    const double league = PlayerWinChance(bot1, bot2, TypeGame::League, turns, 0.7);
    EXPECT_GT(onboarding, 0.75) << "a new player who knows 70% wins the first matches";
    EXPECT_GT(normal, 0.45);
    EXPECT_LT(normal, 0.75) << "later matches are a contest";
    // This compares the two kinds with each other, so retuning the normal rows can break it even
    // when the league rows are unchanged.
    EXPECT_LT(league, normal);
    EXPECT_LT(PlayerWinChance(bot1, bot2, TypeGame::Normal, turns, 0.4), 0.35) << "a weak player loses most normal matches";
}

// The earth is made once and shared by every reload of the same league, but
// a league with another look gets its own.
TEST_F(StudioScene, ReloadsShareTheEarthAndAnotherLookMakesItsOwn) {
    Load();
    // Finds the earth as the first child of the league's world with a mesh made in code. Without
    // one it returns an empty reference, which the assertion below catches before two empty ones
    // could pass as equal.
    auto earth = [this] {
        for (auto& child : s.league.world->gameObject().children())
            if (auto* r = child->GetComponent<engine::MeshRenderer>(); r && r->customMesh) return r->customMesh;
        return engine::MeshDataRef();
    };
    const engine::MeshDataRef first = earth();
    ASSERT_TRUE(first);
    const int triangles = GlobeTriangleCount(s.league);
    // The reload builds new objects, so equal references here mean that the new globe took over
    // the mesh made before and did not make another.
    engine.ReloadScene();
    Step();
    EXPECT_EQ(earth(), first);

    TempDir dir;
    // The whole content is copied and a single value changed, so the other settings stay as
    // shipped and the new globe can only come from that value.
    std::filesystem::copy(QS_SOURCE_DIR "/content", dir.path(), std::filesystem::copy_options::recursive);
    engine::Json league = engine::Json::parse(std::ifstream(dir / "league.json"));
    // Halving the segments round the globe halves the cells, and so about halves the triangles,
    // while the value stays in bounds and is not replaced.
    league["globe"]["longitudeSegments"] = league["globe"]["longitudeSegments"].get<int>() / 2;
    // The stream is a temporary, closed at the end of this statement, so the file is fully written
    // before Load reads it.
    std::ofstream(dir / "league.json") << league.dump();
    Load(dir.path());
    EXPECT_NE(earth(), first);
    EXPECT_LT(GlobeTriangleCount(s.league), triangles);
    Load();
    EXPECT_EQ(GlobeTriangleCount(s.league), triangles);
}

// The earth has two triangles per cell: a cell count out of bounds (none, or
// millions) is refused and the shipped globe is built.
TEST_F(StudioScene, AGlobeOutOfBoundsTakesTheShippedCells) {
    Load();
    const int triangles = GlobeTriangleCount(s.league);
    // One case is far too many and the other is none at all, each on a different axis, with the
    // other axis left as shipped.
    for (const auto& [key, value] : {std::pair{"latitudeSegments", 100000}, std::pair{"longitudeSegments", 0}}) {
        TempDir dir;
        std::filesystem::copy(QS_SOURCE_DIR "/content", dir.path(), std::filesystem::copy_options::recursive);
        engine::Json league = engine::Json::parse(std::ifstream(dir / "league.json"));
        league["globe"][key] = value;
        std::ofstream(dir / "league.json") << league.dump();
        // The capture has to exist before Load, because the message is written while the content
        // is read or the studio built.
        engine::LogCapture log;
        Load(dir.path());
        EXPECT_EQ(GlobeTriangleCount(s.league), triangles) << key;
        EXPECT_TRUE(log.Contains(std::string("'globe/") + key + "' is " + std::to_string(value) + ", outside")) << key;
    }
}

// --- content fallbacks --------------------------------------------------------

TEST_F(StudioScene, AccuracyRowsAreFoundByTypeInAnyOrder) {
    TempDir dir;
    // The rows are out of order on purpose. A type can be a name or a number, 0 being OnBoarding,
    // and the key spelled LastTurnLoosingBig fills the field LastTurnLosingBig, so that spelling
    // must go on being read.
    WriteFile(dir / "studio.json", R"({"bots": {"b": [
        {"type": "League", "TurnWinning": 91},
        {"type": 0, "TurnWinning": 11, "LastTurnLoosingBig": 12},
        {"type": "Normal", "TurnWinning": 51},
        {"type": "Normal", "TurnWinning": 52}
    ]}})");
    engine::LogCapture log;
    content = Content::Load(dir.path());
    const auto rows = studio::ReadAccuracyRows(content, "b");
    ASSERT_EQ(rows.size(), 3u);
    // The result follows the order of the types, OnBoarding, Normal, League, and not the order of
    // the file, where League comes first. Of the two Normal rows, 51 is kept and 52 dropped.
    const std::pair<TypeGame, int> expected[] = {{TypeGame::OnBoarding, 11}, {TypeGame::Normal, 51}, {TypeGame::League, 91}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].type, expected[i].first);
        EXPECT_EQ(rows[i].TurnWinning, expected[i].second) << "the first row of a type wins";
    }
    EXPECT_EQ(rows[0].LastTurnLosingBig, 12);
    EXPECT_GT(rows[0].TurnEquality, 0) << "a field left out takes the built-in value";
    // This must be checked before the unknown bot is read below, because that call writes the very
    // words looked for here.
    EXPECT_FALSE(log.Contains("has no"));
    EXPECT_EQ(log.Count("ERROR : already contain the Key : Normal"), 1) << "the second Normal row is reported";

    // A bot without an entry still gets its three rows, filled with built-in values, and the log
    // names the bot and the type.
    const auto missing = studio::ReadAccuracyRows(content, "nobody");
    EXPECT_EQ(missing.size(), 3u);
    EXPECT_TRUE(log.Contains("'bots/nobody' has no OnBoarding row"));
}

// One broken folder: a null text means the file is not written at all, which is a different case
// from a file that cannot be parsed. The expected log is a fragment, found anywhere in the
// captured output.
struct BrokenContent {
    const char* what;
    const char* studio;
    const char* levels;
    const char* expectedLog;
};

TEST_F(StudioScene, BrokenContentFallsBackWithAMessage) {
    // The cases go from no file, through text that does not parse or is not an object, to valid
    // JSON with wrong types, and last to well-typed values that clash with each other.
    const BrokenContent cases[] = {
        {"no files", nullptr, nullptr, "content studio.json is missing or unreadable"},
        {"not JSON", "{ \"sets\": [", "[1, 2]", "not a valid JSON object"},
        {"wrong types",
         R"({"sets": 3, "camera": {"fieldOfView": "wide", "background": "blue"},
             "models": {"men": [{"name": 7, "skin": "#12"}], "women": "many"},
             "podiums": {"bots": [{"shape": "blob"}]},
             "seats": {"player": {"position": [1, 2]}},
             "bots": {"bot1": [{"type": "Hard"}], "bot2": 4},
             "emotes": {"happy": [{"shape": "wobble"}]}})",
         R"({"backgroundColors": "red", "onBoardingLevel": "two"})", "should be"},
        {"names clash",
         R"({"models": {"player": {"name": "Twin"},
                        "men": [{"name": "Twin"}, {"name": "Twin"}, {"name": "A"}, {"name": "B"}]}})",
         nullptr, "used twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.studio) WriteFile(dir / "studio.json", c.studio);
        if (c.levels) WriteFile(dir / "levels.json", c.levels);
        engine::LogCapture log;
        // The engine is declared before the content and the studio handles, so it is destroyed
        // after them, and the definition's references to both stay valid while it runs.
        engine::Engine fresh;  // each case in a scene of its own
        Content broken = Content::Load(dir.path());
        Studio b;
        fresh.SetSceneDefinition([&](engine::Engine& e) { b = BuildStudio(e, broken); });
        fresh.LoadScene();
        fresh.Step(kFrame);
        EXPECT_TRUE(log.Contains(c.expectedLog));
        // Stops here if a main part is missing, as the checks below read through these references.
        ASSERT_TRUE(b.player && b.camera && b.levelManager);
        EXPECT_EQ(b.levelManager->listTheme.size(), 3u);
        EXPECT_FALSE(b.levelManager->colorBackground.empty());
        // The minimums are the ones the shipped studio is held to, so broken content must not
        // leave the bots with less to choose from.
        EXPECT_GE(b.menModels.size(), 4u);
        EXPECT_GE(b.womenModels.size(), 4u);
        EXPECT_GE(b.podiums.size(), 3u);
        std::set<std::string> names{b.playerModel->name};
        for (auto& m : b.menModels) names.insert(m->name);
        for (auto& m : b.womenModels) names.insert(m->name);
        // The player's model is the one added. In the last case three models ask for the name
        // Twin, and they must still end up with names that differ, since models are told apart by
        // name.
        EXPECT_EQ(names.size(), b.menModels.size() + b.womenModels.size() + 1);
        for (auto& bot : b.opponents) EXPECT_EQ(bot->listPourcentage.size(), 3u);
        EXPECT_EQ(b.player->nameSkin, b.playerModel->name);
    }
}

}  // namespace
