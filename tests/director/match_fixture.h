/*
 * Runs matches on a simulated clock, one sixtieth of a second at a time. Load hands Build to the
 * engine as the scene definition, and each build reads the options afresh and refills the
 * fixture's pointers. StartMatch, WaitForQuestion and PlayQuestion then carry the match from
 * question to question, watching the GameManager's flags and pending named calls to know when to
 * act; PlayMatch chains them up to the end panel. Options and stored prefs must be set before Load
 * to affect the start-up.
 */
#pragma once
// A small studio for the match director: camera, question bank, level
// manager, currency, panel controller with plain panels, results board, the
// player's seat and two bots, and optionally the on-screen keyboard. The test
// plays the gameplay panel's part (starting the bots' timers, answering for
// the player, scoring after the reveal), so every step of the director runs
// through its own named calls and tweens on the simulated clock.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "economy/currency_manager.h"
#include "match/element_grid.h"
#include "match/game_manager.h"
#include "match/manage_score_end.h"
#include "match/player_script.h"
#include "match/pupitre_script.h"
#include "match/question_manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log_capture.h"
#include "platform/particle_system.h"
#include "platform/player_prefs.h"
#include "platform/services/services.h"
#include "screens/letter_ui.h"
#include "screens/manage_keyboard.h"
#include "screens/ui_controller.h"
#include "screens/ui_panel.h"
#include "world/level_manager_game.h"
#include "services/developer_keys.h"

// Read while the scene is being built, so a change made after Load shows only in the next scene.
struct MatchOptions {
    // With 10 records and a stored cursor of 7, a five-question match asks 7, 8 and 9 in order,
    // then draws the last two at random.
    int bankSize = 10;
    int countTurn = 5;
    bool typingON = false;
    bool keyboard = false;
    std::string goodAnswer = "Good";  // of every record; "{i}" is replaced by the index
    std::vector<int> botPercent = {-1, -1};  // chance of a right answer; -1 never, 100 always
    int currencyPerGoodAnswer = 10;
    // At 20 per right answer, two right make 40 and are raised to 50, while four right pay 80.
    int miniGameOverCurrency = 50;
    int rankMiniLeague = 3;
};

// The raw pointers own nothing: they point into the current scene, so a test that reloads must
// read them again from the fixture, not from copies taken earlier.
class MatchFixture : public ::testing::Test {
public:
    engine::Engine engine;
    // Lives as long as the test, not the scene, so recorded calls add up over reloads; that is how
    // a test can check that an event was sent once over two loads.
    engine::RecordingServices services = engine::Services::UseRecordingDoubles();
    MatchOptions options;

    // Valid after each load.
    GameManager* gm = nullptr;
    UIController* ui = nullptr;
    PlayerScript* player = nullptr;
    std::vector<PlayerScript*> bots;
    std::map<UIPanelName, UIPanel*> panels;
    engine::Camera* camera = nullptr;
    // Null unless options.keyboard was set for the latest build.
    engine::Text* keyboardText = nullptr;

    void SetUp() override { engine::PlayerPrefs::DeleteAll(); }
    // Prefs and the developer-key switch are static state that outlives the fixture, so both are
    // reset here to keep one test from leaking into the next.
    void TearDown() override {
        engine::PlayerPrefs::DeleteAll();
        DeveloperKeys::SetEnabled(false);
    }

    void Frame() { engine.Step(1.0f / 60.0f); }

    // Steps until `done` holds; fails the test after a simulated minute.
    bool RunUntil(const std::function<bool()>& done) {
        // 3600 steps of 1/60 s make the simulated minute. The condition is tested before each
        // step, so one that already holds costs no frame.
        for (int i = 0; i < 3600; ++i) {
            if (done()) return true;
            Frame();
        }
        // A non-fatal failure: the test goes on after it, and the fixture's own callers ignore the
        // returned false.
        ADD_FAILURE() << "condition not reached within 60 simulated seconds";
        return false;
    }

    void Load() {
        engine.SetSceneDefinition([this](engine::Engine& e) { Build(e); });
        if (engine.sceneLoadCount() == 0) {
            engine.LoadScene();
        } else {
            // A reload is only requested here and is carried out by the next frame, hence the
            // extra Frame; the one after the branch is the new scene's first frame in both cases.
            engine.ReloadScene();
            Frame();
        }
        Frame();
    }

    // The reload that ends every match, then the next scene's first frame.
    void FinishReload() {
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(engine.reloadPending());
        Frame();
        Frame();
    }

    bool Shown(UIPanelName name) const {
        // A panel that was not built counts as not shown; find also avoids inserting an empty
        // entry, which this const method could not do.
        auto it = panels.find(name);
        return it != panels.end() && it->second->gameObject().activeSelf();
    }

    std::vector<std::string> Progressions() const {
        std::vector<std::string> out;
        // rfind with position 0 matches only at the start of the string, so this is a prefix test
        // that keeps the order of the calls.
        for (const auto& c : services.analytics->calls)
            if (c.rfind("ProgressionEvent", 0) == 0) out.push_back(c);
        return out;
    }

    // Waits for question `turn` to be on screen, as the gameplay panel shows it.
    void WaitForQuestion(int turn) {
        // The turn index alone is not enough: it moves on as soon as a question is scored, while
        // the next one is still to be displayed. Turns count from 0.
        RunUntil([&] {
            return gm->questionDisplay && gm->currentTurnIndex == turn && !gm->IsInvoking("DisplayQuestion") &&
                   !gm->IsInvoking("GoToNextQuestion");
        });
    }

    // The gameplay panel's part of one question with answer buttons.
    void PlayQuestion(bool playerRight) {
        // The reveal is scheduled only once the player and every bot have answered, so the bots'
        // timers must be started before the wait. Scoring comes last because it moves the match
        // on.
        gm->ReflectionOpponents();
        gm->PlayerReplyAnswer(playerRight);
        WaitForReveal();
        gm->AddScoreToPlayers(false);
    }

    void WaitForReveal() {
        // Two waits are needed: until the last bot answers the reveal is not yet pending, so
        // waiting only for "not pending" would succeed at once, before the reveal.
        RunUntil([&] { return gm->IsInvoking("DisplayGoodAnswer"); });
        RunUntil([&] { return !gm->IsInvoking("DisplayGoodAnswer"); });
    }

    // Opening sequence up to the first question on screen.
    void StartMatch() {
        gm->StartGame();
        WaitForQuestion(0);
    }

    // A whole match with the player right on the listed questions; returns
    // the records asked.
    std::vector<int> PlayMatch(const std::vector<bool>& playerRight) {
        std::vector<int> asked;
        StartMatch();
        // The list needs one entry per turn, five by default; with fewer, the match never reaches
        // an end panel and the last wait fails. The wait for turn 0 repeats StartMatch's and
        // returns at once.
        for (int turn = 0; turn < static_cast<int>(playerRight.size()); ++turn) {
            WaitForQuestion(turn);
            // Read before the question is played, since scoring leads on to the next one; -1 marks
            // a turn without a question.
            asked.push_back(gm->currentQuestion ? gm->currentQuestion->index : -1);
            PlayQuestion(playerRight[turn]);
        }
        RunUntil([&] { return Shown(UIPanelName::LEVEL_SUCCESS) || Shown(UIPanelName::GAME_OVER); });
        return asked;
    }

    // Press and release go into separate frames, so the same key can be pressed again right after
    // and count as a new press.
    void Press(engine::KeyCode key) {
        engine::Input::QueueKeyDown(key);
        Frame();
        engine::Input::QueueKeyUp(key);
        Frame();
    }

    void Type(const std::string& letters) {
        for (char c : letters) Press(engine::KeyFromName(std::string(1, c)));
    }

private:
    void Build(engine::Engine& e) {
        auto& camObj = e.CreateObject("Main Camera");
        camera = &camObj.AddComponent<engine::Camera>();
        camera->isMain = true;
        auto& start = e.CreateObject("StartPos");
        start.transform().localPosition = glm::vec3(0.0f, 2.0f, -6.0f);

        auto& bank = e.CreateObject("Bank").AddComponent<QuestionManager>();
        // Each index equals the record's place in the bank, which lets tests compare the records
        // asked with the stored cursor.
        for (int i = 0; i < options.bankSize; ++i) {
            auto qa = std::make_shared<QA>();
            qa->index = i;
            qa->question = "Question " + std::to_string(i);
            qa->goodAnswer = options.goodAnswer;
            qa->wrongAnswer = {"Wrong A", "Wrong B", "Wrong C"};
            bank.ListQuestionUS.Add(*qa);
        }

        auto& levels = e.CreateObject("Levels").AddComponent<LevelManagerGame>();
        levels.colorBackground = {glm::vec4(1.0f)};
        auto& set = e.CreateObject("Set").AddComponent<ScriptTheme>();
        levels.listTheme = {&set};
        levels.LeagueTheme = &e.CreateObject("LeagueSet").AddComponent<ScriptTheme>();

        e.CreateObject("Currency").AddComponent<CurrencyManager>();
        BuildPanels(e);
        BuildBoard(e);

        auto& gmObj = e.CreateObject("GameManager");
        gm = &gmObj.AddComponent<GameManager>();
        player = &BuildSeat(e, "Player", true, 0, glm::vec3(0, 0, 0));
        // A rebuild would otherwise leave the last scene's seats in front of the new ones.
        bots.clear();
        // One bot per entry, so {100} gives a match against a single bot. Seats stand 3 units
        // apart: the player at x = 0, the bots at 3 and 6.
        for (size_t i = 0; i < options.botPercent.size(); ++i)
            bots.push_back(&BuildSeat(e, "Bot" + std::to_string(i), false, options.botPercent[i],
                                      glm::vec3(3.0f * (i + 1), 0, 0)));
        gm->player = player;
        // Same order as bots, which matters for ties: of two equally good bots the first in the
        // list wins.
        for (auto* b : bots) gm->opponent.push_back(b);
        gm->positionStart = &start;
        gm->LoadingObj = &e.CreateObject("Loading");
        gm->searchingText = &e.CreateObject("Searching");
        // Both values of each pair are equal, which keeps the waits the same in every run; the
        // bots' timers take 1 s.
        gm->timeFindPlayer = {0.5f, 0.5f};
        gm->timeReflection = {1.0f, 1.0f};
        gm->countTurn = options.countTurn;
        gm->typingON = options.typingON;
        gm->currencyPerGoodAnswer = options.currencyPerGoodAnswer;
        gm->miniGameOverCurrency = options.miniGameOverCurrency;
        gm->rankMiniLeague = options.rankMiniLeague;
        gm->successParticles = &e.CreateObject("Confetti").AddComponent<engine::ParticleSystem>();
        gm->leagueObj = &e.CreateObject("WorldMap");
        gm->settingObj = &e.CreateObject("Settings");

        // Cleared first, as an earlier scene may have had a keyboard and this one may not.
        keyboardText = nullptr;
        if (options.keyboard) BuildKeyboard(e);
    }

    void BuildPanels(engine::Engine& e) {
        auto& uiObj = e.CreateObject("UI");
        ui = &uiObj.AddComponent<UIController>();
        ui->AnimationDuration = 0.0f;
        panels.clear();
        for (UIPanelName name : {UIPanelName::TITLE_SCREEN, UIPanelName::GAMEPLAY, UIPanelName::GAME_OVER,
                                 UIPanelName::LEVEL_SUCCESS, UIPanelName::LEAGUE}) {
            auto& p = e.CreateObject(ToString(name), &uiObj);
            p.AddComponent<engine::CanvasGroup>();
            auto& panel = p.AddComponent<UIPanel>();
            panel.PanelName = name;
            // The controller and the map share the same panel, so Shown sees what the controller
            // switches.
            ui->UIPanels.push_back(&panel);
            panels[name] = &panel;
        }
    }

    void BuildBoard(engine::Engine& e) {
        auto& board = e.CreateObject("Board").AddComponent<ManageScoreEnd>();
        auto& cell = e.CreateTemplate("BoardCell");
        cell.AddComponent<ElementGrid>();
        board.elementScore = &cell;
        // Always three rows, for the player and the default two bots, whatever the length of
        // botPercent.
        for (const char* row : {"RowPlayer", "RowBot1", "RowBot2"}) {
            board.rows.emplace_back();
            board.rows.back().marks = &e.CreateObject(row, &board.gameObject());
        }
    }

    // percent is used for bots only; the player's seat ignores it and gets no skins, podium or
    // chances, its answers coming from the test.
    PlayerScript& BuildSeat(engine::Engine& e, const std::string& name, bool isPlayer, int percent, glm::vec3 at) {
        auto& root = e.CreateObject(name);
        root.transform().localPosition = at;
        auto& seat = root.AddComponent<PlayerScript>();
        seat.isPlayer = isPlayer;
        seat.parentGridScore = &e.CreateObject("Grid", &root);
        auto& cell = e.CreateTemplate("Cell");
        cell.AddComponent<ElementGrid>();
        seat.element = &cell;
        seat.model3D = &e.CreateObject("Model", &root);
        seat.posPupitre = &e.CreateObject("PodiumMount", &root);
        seat.LoadingPos = &e.CreateObject("LoadingPos", &root);
        auto& camSpot = e.CreateObject("WinCamera", &root);
        // Relative to the seat, so the second bot's spot lies at (6, 1, -3); the camera is
        // expected to end there when that seat wins.
        camSpot.transform().localPosition = glm::vec3(0.0f, 1.0f, -3.0f);
        seat.posCamera = &camSpot;
        seat.reflectionAfterAnswerPlayer = {0.5f, 0.5f};
        if (!isPlayer) {
            auto& skin = e.CreateTemplate("BotModel");
            // One template in both lists, so the bot's model is the same whichever list it is
            // drawn from.
            seat.listSkinMen = {&skin};
            seat.listSkinWomen = {&skin};
            auto& podium = e.CreateTemplate("Podium");
            podium.AddComponent<PupitreScript>();
            seat.listPupitre = {&podium};
            // The same chance fills all eight values for all three game types, so a bot's accuracy
            // does not depend on which of them the match looks up.
            for (auto type : {PlayerScript::TypeGame::OnBoarding, PlayerScript::TypeGame::Normal,
                              PlayerScript::TypeGame::League})
                seat.listPourcentage.push_back({type, percent, percent, percent, percent, percent, percent, percent,
                                                percent});
        }
        return seat;
    }

    void BuildKeyboard(engine::Engine& e) {
        auto& kbObj = e.CreateObject("Keyboard");
        auto& kb = kbObj.AddComponent<ManageKeyboard>();
        keyboardText = &e.CreateObject("Word", &kbObj).AddComponent<engine::Text>();
        kb.textWriting = keyboardText;
        // Each key carries the one-letter capital name, 26 in all, in alphabetical order in
        // listLetter.
        for (char c = 'A'; c <= 'Z'; ++c) {
            auto& key = e.CreateObject(std::string(1, c), &kbObj).AddComponent<LetterUI>();
            key.letter = std::string(1, c);
            kb.listLetter.push_back(&key);
        }
    }
};
