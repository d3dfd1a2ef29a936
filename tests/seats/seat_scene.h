/*
 * Builds the templates and the scene objects for the seat tests and advances them by whole frames.
 * Load registers Build as the scene definition, and Build makes the templates first, then the
 * managers, then the seats that refer to both. Each Build renews the fixture's raw pointers, so a
 * pointer that a test copied before a second Load must not be used after it. The values Build
 * reads, such as countTurn and customise, have to be set before Load. Preferences last through a
 * reload within one test, which lets a test store a value and load again to see it picked up.
 */
#pragma once
// A small studio for the seat tests: the director with the player's seat and
// two bots, the level manager, the currency, the results board and the names
// service, plus podium, screen, model, mark and emote templates. Everything
// is the game's real components; the director initialises the seats on the
// first frame as it does in the game.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/currency_manager.h"
#include "match/buzzer_screen.h"
#include "match/element_grid.h"
#include "match/game_manager.h"
#include "match/question_manager.h"
#include "match/ik_manager.h"
#include "match/manage_score_end.h"
#include "match/player_script.h"
#include "match/pupitre_script.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/render_model.h"
#include "platform/services/services.h"
#include "platform/ui.h"
#include "screens/ui_controller.h"
#include "services/usernames_manager.h"
#include "world/level_manager_game.h"
#include "world/world_script.h"

namespace seats {

using engine::GameObject;
using State = ElementGrid::State;
using Row = PlayerScript::PourcentageOpponent;
using TypeGame = PlayerScript::TypeGame;

// Run divides by this step and rounds to whole frames, so 0.25 s becomes 15 steps.
constexpr float kFrame = 1.0f / 60.0f;

inline GameObject& Child(engine::Engine& e, GameObject& parent, const std::string& name) {
    return e.CreateObject(name, &parent);
}

// Templates live outside the scene, their children too.
inline GameObject& TemplateChild(engine::Engine& e, GameObject& parent, const std::string& name) {
    auto& child = e.CreateTemplate(name);
    child.SetParent(&parent, false);
    return child;
}

// One marker child per shown state.
inline GameObject& MarkTemplate(engine::Engine& e) {
    auto& cell = e.CreateTemplate("Mark");
    auto& grid = cell.AddComponent<ElementGrid>();
    // State::normal gets no marker child, so a cell in that state has nothing to show.
    for (State s : {State::current, State::validate, State::wrong})
        grid.listState.push_back({s, &TemplateChild(e, cell, ElementGrid::StateName(s))});
    return cell;
}

// The raw pointers refer to objects the engine holds and own nothing. Build replaces the whole
// struct on every load. The border material is shared with the screen template, so a test can look
// at it without searching for the renderer.
struct Templates {
    GameObject* mark = nullptr;
    GameObject* screen = nullptr;
    std::shared_ptr<engine::Material> screenBorder;
    std::vector<GameObject*> podiums;
    GameObject* playerSkin = nullptr;
    std::vector<GameObject*> menSkins, womenSkins;
    GameObject* happy = nullptr;
    GameObject* unhappy = nullptr;
};

// Besides returning the template, this stores the border material in t, which is why it takes the
// struct by mutable reference.
inline GameObject& ScreenTemplate(engine::Engine& e, Templates& t) {
    auto& screenObj = e.CreateTemplate("Screen");
    auto& screen = screenObj.AddComponent<ScriptScreen>();
    // The three colours differ from one another, so a test can tell from the colour alone which
    // state the screen is showing.
    screen.colorPress = {1, 1, 0, 1};
    screen.colorRight = {0, 1, 0, 1};
    screen.colorWrong = {1, 0, 0, 1};
    for (const char* name : {"LightA", "LightB"}) {
        auto& light = TemplateChild(e, screenObj, name);
        auto& sprite = light.AddComponent<engine::MeshRenderer>();
        sprite.mesh = engine::Mesh::Quad;
        screen.listSpriteInfo.push_back(&sprite);
        // The lights start switched off, so an active one has been turned on by the code under
        // test.
        light.SetActive(false);
    }
    auto& border = TemplateChild(e, screenObj, "Border").AddComponent<engine::MeshRenderer>();
    t.screenBorder = std::make_shared<engine::Material>();
    border.materials = {t.screenBorder};
    screen.meshRendererBorder.push_back(&border);
    return screenObj;
}

// The screen template must exist already, because the podium keeps its address in screenTemplate.
inline GameObject& PodiumTemplate(engine::Engine& e, const std::string& name, GameObject& screen) {
    auto& podiumObj = e.CreateTemplate(name);
    auto& podium = podiumObj.AddComponent<PupitreScript>();
    podium.posHandRight = &TemplateChild(e, podiumObj, "HandRight");
    podium.posHandLeft = &TemplateChild(e, podiumObj, "HandLeft");
    // The hands mirror each other at x = 0.3 and x = -0.3. Because the positions differ, a mix-up
    // of left and right shows in a comparison of hand targets.
    podium.posHandRight->transform().localPosition = {0.3f, 1.0f, 0.0f};
    podium.posHandLeft->transform().localPosition = {-0.3f, 1.0f, 0.0f};
    auto& mount = TemplateChild(e, podiumObj, "ScreenMount");
    // The mount is already occupied by a child, so code that attaches a screen meets a mount that
    // is not empty.
    TemplateChild(e, mount, "Placeholder");
    podium.posScreen = &mount;
    podium.screenTemplate = &screen;
    auto& cap = TemplateChild(e, podiumObj, "Cap");
    cap.transform().localPosition = {0.0f, 1.0f, 0.0f};
    podium.buzzerButton = &cap;
    podium.effectParticule = &TemplateChild(e, podiumObj, "Sparks").AddComponent<engine::ParticleSystem>();
    auto& deco = TemplateChild(e, podiumObj, "Deco");
    // An inactive start makes the activation visible: the reveal test expects this object to be
    // active once the podium is on a seat.
    deco.SetActive(false);
    podium.listObjActivable.push_back(&deco);
    return podiumObj;
}

// The animator and IKManager sit on the root and the renderer on a child, so code that changes
// materials has to search the children of the model.
inline GameObject& SkinTemplate(engine::Engine& e, const std::string& name) {
    auto& skin = e.CreateTemplate(name);
    skin.AddComponent<engine::Animator>();
    skin.AddComponent<IKManager>();
    auto& mesh = TemplateChild(e, skin, "Mesh").AddComponent<engine::MeshRenderer>();
    // Every skin gets a material of its own. It differs from matBlue and matRed, so the capture
    // mode test can match only after the material has been replaced.
    mesh.materials = {std::make_shared<engine::Material>()};
    return skin;
}

// The order matters: the podiums take the address of the screen template, so the screen has to be
// made before them.
inline Templates BuildTemplates(engine::Engine& e) {
    Templates t;
    t.mark = &MarkTemplate(e);
    t.screen = &ScreenTemplate(e, t);
    for (const char* name : {"PodiumA", "PodiumB"}) t.podiums.push_back(&PodiumTemplate(e, name, *t.screen));
    // The player's ManA is a separate template from the ManA objects in the two lists below. They
    // share only the name, so keeping bots out of the player's model has to work by name and not
    // by address.
    t.playerSkin = &SkinTemplate(e, "ManA");
    for (const char* name : {"ManA", "ManB", "ManC"}) t.menSkins.push_back(&SkinTemplate(e, name));
    // ManA stands in the women's list too, so a draw from this list can also hit the player's
    // model and has to reject it.
    for (const char* name : {"WomanA", "ManA", "WomanB"}) t.womenSkins.push_back(&SkinTemplate(e, name));
    t.happy = &e.CreateTemplate("Happy");
    t.unhappy = &e.CreateTemplate("Unhappy");
    return t;
}

// Three rows told apart by their values: type T has every percentage in
// 10*T+1 .. 10*T+8, one per situation, in field order.
inline Row DistinctRow(TypeGame type) {
    // The cast uses the numeric value of the type. A type with value 2 gives 21 to 28, and since
    // the bases are 10 apart and the offsets end at 8, no two rows share a number.
    const int base = 10 * static_cast<int>(type);
    return {type, base + 1, base + 2, base + 3, base + 4, base + 5, base + 6, base + 7, base + 8};
}

// Wires one seat by hand as a designer would in an editor. Player and bots share the same parts;
// the bots also get their percentages and the pools they draw from. The templates in t must be
// built before this is called, because the seat stores their addresses.
inline PlayerScript& BuildSeat(engine::Engine& e, const std::string& name, bool isPlayer, const Templates& t) {
    auto& root = e.CreateObject(name);
    root.transform().localPosition = {isPlayer ? 0.0f : 3.0f, 0.0f, 0.0f};
    auto& seat = root.AddComponent<PlayerScript>();
    seat.isPlayer = isPlayer;
    seat.playerChangeText = &Child(e, root, "NameField").AddComponent<engine::Text>();
    seat.LoadingPos = &Child(e, root, "LoadingPos");
    seat.posCamera = &Child(e, root, "CameraPos");
    seat.scoreText = &Child(e, root, "Score").AddComponent<engine::Text>();
    seat.parentGridScore = &Child(e, root, "Grid");
    // This is the cell template for the score grid. Init fills the grid from it with one cell per
    // turn, three by default.
    seat.element = t.mark;
    seat.InfoPlayer = &Child(e, root, "InfoPlayer");
    seat.InfoRank = &Child(e, root, "InfoRank");
    seat.posInfoAnswer = &Child(e, root, "AnswerSpot");
    seat.posInfoAnswer->transform().localPosition = {0.0f, 4.0f, -2.0f};
    seat.namePlayer = &Child(e, root, "Name3D").AddComponent<engine::TextMesh>();
    seat.namePlayerUI = &Child(e, root, "NameHud").AddComponent<engine::Text>();
    seat.model3D = &Child(e, root, "Model");
    seat.posPupitre = &Child(e, root, "PodiumMount");
    seat.posEmot = &Child(e, root, "EmoteSpot");
    seat.posEmot->transform().localPosition = {0.0f, 3.0f, 0.0f};
    seat.reflectionAfterAnswerPlayer = {0.4f, 0.4f};
    seat.ampouleIdea = &Child(e, root, "Bulb");
    // A scale other than 1 lets a test tell whether the seat remembered the designed size or
    // merely assumed 1.
    seat.ampouleIdea->transform().localScale = glm::vec3(0.7f);
    auto& bubble = Child(e, root, "Bubble");
    seat.bulleTyping = &bubble;
    seat.TextTyping = &Child(e, bubble, "BubbleText").AddComponent<engine::TextMesh>();
    seat.spawnParticle = &Child(e, root, "Spawn").AddComponent<engine::ParticleSystem>();
    seat.rankText = &Child(e, root, "Rank3D").AddComponent<engine::TextMesh>();
    seat.rankTextUI = &Child(e, root, "RankHud").AddComponent<engine::Text>();
    // The player's pools stay empty: its model and podium come from SetSkin and SetSkinPupitre, as
    // in DressPlayer.
    if (!isPlayer) {
        seat.listPourcentage = {DistinctRow(TypeGame::OnBoarding), DistinctRow(TypeGame::Normal),
                                DistinctRow(TypeGame::League)};
        // Both bots receive the same template addresses, so nothing in the lists themselves keeps
        // two bots from drawing the same model.
        for (auto* s : t.menSkins) seat.listSkinMen.push_back(s);
        for (auto* s : t.womenSkins) seat.listSkinWomen.push_back(s);
        for (auto* p : t.podiums) seat.listPupitre.push_back(p);
    }
    return seat;
}

// Owns the engine and the recording services for one test. The raw pointers below are null until
// the first Load and are renewed by every later one.
class SeatScene : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::RecordingServices services = engine::Services::UseRecordingDoubles();

    Templates t;
    GameManager* gm = nullptr;
    LevelManagerGame* lvl = nullptr;
    CurrencyManager* currency = nullptr;
    ManageScoreEnd* board = nullptr;
    UsernamesManager* names = nullptr;
    PlayerScript* player = nullptr;
    std::vector<PlayerScript*> bots;

    // Build copies these two values into the managers, so a change has no effect until the next
    // Load.
    int countTurn = 3;
    int onBoardingLevel = 2;
    // Runs inside the scene definition, after everything is built: designer
    // values changed here are in place before any creation callback.
    std::function<void()> customise;

    void SetUp() override {
        // Preferences are reached through static calls and can outlive a fixture, so they are
        // emptied both before and after each test.
        engine::PlayerPrefs::DeleteAll();
        // A fixed seed makes the random draws repeat from run to run, so a failure can be
        // reproduced.
        engine::Random::InitState(20240611);
    }
    void TearDown() override { engine::PlayerPrefs::DeleteAll(); }

    // Builds the studio, or rebuilds it through a scene reload.
    void Load() {
        // The lambda captures this, which is sound because the engine that holds it is a member of
        // the same fixture.
        engine.SetSceneDefinition([this](engine::Engine& e) { Build(e); });
        // A first load and a reload take different calls. The reload branch also runs one frame
        // more before the shared Step below.
        if (engine.sceneLoadCount() == 0) {
            engine.LoadScene();
        } else {
            engine.ReloadScene();
            Step();
        }
        Step();
        // The lists are filled after the first frame, so nothing the service does at start-up can
        // overwrite them, and before a test reveals a bot and draws from them.
        if (names) {
            names->botsUsernamesListMan = {"Adam", "Omar"};
            names->botsUsernamesListWomen = {"Zina", "Lea"};
        }
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    // Whole frames of 1/60 s, so that times in the tests are exact.
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }
    // The cast only gets past clock() not being callable on a const engine; the time is read and
    // not changed.
    float Now() const { return static_cast<float>(const_cast<engine::Engine&>(engine).clock().time); }

    // Reveals the bots as the opening does, then starts the match.
    void RevealAndStart() {
        // All bots are revealed before any seat starts, so each has its model and name when the
        // match begins.
        for (auto* b : bots) b->DisplayOpponent();
        player->StartGame();
        for (auto* b : bots) b->StartGame();
        Step();
    }

    // The player's own model and podium, as the equipment display gives them.
    void DressPlayer() {
        // The podium goes on before the model. A reveal does it the other way round, and the seat
        // has to join hands and buzzer in both orders.
        player->SetSkinPupitre(*t.podiums[0]);
        player->SetSkin(*t.playerSkin);
        Step();
    }

    // Only x is read, so this suits uniform scales such as the bulb's 0.7.
    static float ScaleOf(const GameObject* o) { return o->transform().localScale.x; }

private:
    void Build(engine::Engine& e) {
        // The templates come first because the board and the seats below store their addresses.
        t = BuildTemplates(e);
        auto& director = e.CreateObject("Director");
        gm = &director.AddComponent<GameManager>();
        gm->countTurn = countTurn;
        gm->currencyPerGoodAnswer = 10;
        // With one emote in each list, a random pick has a single possible result.
        gm->listEmotHappy = {t.happy};
        gm->listEmotUnHappy = {t.unhappy};
        // The two materials are separate objects, so comparing pointers is enough to tell a blue
        // model from a red one.
        gm->matBlue = std::make_shared<engine::Material>();
        gm->matRed = std::make_shared<engine::Material>();

        auto& level = e.CreateObject("Level");
        lvl = &level.AddComponent<LevelManagerGame>();
        lvl->onBoardingLevel = onBoardingLevel;

        auto& money = e.CreateObject("Currency");
        currency = &money.AddComponent<CurrencyManager>();

        auto& boardObj = e.CreateObject("Board");
        board = &boardObj.AddComponent<ManageScoreEnd>();
        board->elementScore = t.mark;
        // Row 0 belongs to the player and rows 1 and 2 to the bots, so bots[i] is found at rows[i
        // + 1].
        for (const char* who : {"Player", "Bot1", "Bot2"}) {
            board->rows.emplace_back();
            board->rows.back().name = &Child(e, boardObj, std::string("BoardName") + who).AddComponent<engine::Text>();
            board->rows.back().marks = &Child(e, boardObj, std::string("Row") + who);
        }

        auto& namesObj = e.CreateObject("Names");
        names = &namesObj.AddComponent<UsernamesManager>();
        // The bots' names in these tests do not come from files; Load fills the lists by hand.
        names->botsUsernamesMen = "missing/men.txt";
        names->botsUsernamesWomen = "missing/women.txt";

        player = &BuildSeat(e, "PlayerSeat", true, t);
        bots = {&BuildSeat(e, "Bot1", false, t), &BuildSeat(e, "Bot2", false, t)};
        // The director needs the seats in place before the first frame, in which it initialises
        // them.
        gm->player = player;
        gm->opponent = {bots[0], bots[1]};
        if (customise) customise();
    }
};

}  // namespace seats
