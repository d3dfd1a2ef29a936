// Capture mode as the content builds it, run on the simulated clock: the
// match starts by itself, the operator keys force the answers, hidden answers
// are scored without buttons, and the end of a capture match touches nothing
// of the player's progress but the shared question cursor.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembly/capture_scene.h"
#include "app/runtime.h"
#include "match/player_script.h"
#include "platform/input.h"
#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/services/services.h"
#include "platform/temp_dir.h"
#include "screens/capture/game_manager_ua.h"
#include "screens/capture/gameplay_panel_ua.h"
#include "screens/capture/player_script_ua.h"
#include "screens/capture/ui_controller_ua.h"

using engine::KeyCode;
using State = ElementGrid::State;

namespace {

// One simulated step. Frame counts below turn into seconds by dividing by 60: 90 frames are 1.5 s
// and 600 frames are 10 s.
constexpr float kFrame = 1.0f / 60.0f;

// Each test gets its own data directory, runtime and freshly loaded scene, so prefs and scores
// start clean. Nothing moves until a test calls Step, which leaves room to change fields on the
// director first.
class CaptureMatch : public ::testing::Test {
protected:
    // The order matters: the runtime must exist before its content can build the scene, and the
    // recording services are in place before the scene loads, so calls made from then on are
    // recorded. The fixed seed makes the draws repeatable.
    void SetUp() override {
        AppOptions o;
        o.dataDir = data.path().string();
        o.contentDir = QS_SOURCE_DIR "/content";
        o.seed = 11;
        runtime = std::make_unique<Runtime>(o);
        services = engine::Services::UseRecordingDoubles();
        game().SetSceneDefinition(CaptureScene(runtime->content()));
        game().LoadScene();
        // Designer values, before the first frame starts the match.
        gm()->typingON = false;
    }
    void TearDown() override { runtime.reset(); }

    engine::Engine& game() { return runtime->engine(); }
    GameManager_UA* gm() { return GameManager_UA::instance.get(); }
    PlayerScript& player() { return *gm()->player; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) game().Step(kFrame);
    }
    // The condition is tested before each step, so one that already holds costs no frames. The
    // default limit is 7200 frames, two simulated minutes. The condition runs once more for the
    // result, so it must have no side effects.
    bool StepUntil(const std::function<bool()>& done, int limit = 60 * 120) {
        for (int i = 0; i < limit && !done(); ++i) Step();
        return done();
    }
    // Question `turn` is on screen, waiting for answers, the bots thinking.
    void WaitForQuestion(int turn) {
        ASSERT_TRUE(StepUntil([&] {
            // The turn index alone is not enough: the question must also be displayed and at least
            // one answer still be due, or keys pressed next could land between questions.
            if (!gm()->questionDisplay || gm()->currentTurnIndex != turn || gm()->countPlayerDontAnswer <= 0) return false;
            for (auto& bot : gm()->opponent)
                if (!bot->isReflection) return false;
            return true;
        }));
    }
    // The keys go down together at the start of the next frame.
    void PressTogether(std::initializer_list<KeyCode> keys) {
        // Queuing all keys before a single step puts them in the same frame. The releases get a
        // frame of their own, so the same key can go down afresh on the next call; each call
        // therefore advances the match by two frames.
        for (KeyCode k : keys) engine::Input::QueueKeyDown(k);
        Step();
        for (KeyCode k : keys) engine::Input::QueueKeyUp(k);
        Step();
    }
    bool AnyBotPressing() {
        for (auto& bot : gm()->opponent)
            if (!bot->isReflection) return true;
        return false;
    }
    // Counts the layouts whose own active flag is set; activeSelf ignores whether a parent is
    // inactive.
    int ActiveLayouts() {
        int n = 0;
        for (auto& layout : UIController_UA::Instance->listUI.at(UIPanelName::GAMEPLAY)
                                ->gameObject()
                                .GetComponent<GamePlayPanel_UA>()
                                ->listAnswer)
            n += layout.parentAnswer->activeSelf() ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order, so the log and the data directory both outlive the
    // runtime that uses them.
    engine::LogCapture log;  // from the scene's first build on
    TempDir data;
    std::unique_ptr<Runtime> runtime;
    engine::RecordingServices services{};
};

TEST_F(CaptureMatch, TheMatchStartsByItselfWithTheTwinsInPlace) {
    WaitForQuestion(0);
    EXPECT_NE(dynamic_cast<PlayerScript_UA*>(&player()), nullptr);
    EXPECT_EQ(GameManager::instance.get(), nullptr) << "the normal director's accessor stays free";
    EXPECT_EQ(UIController_UA::Instance->listUI.size(), 1u) << "only the gameplay panel";
    EXPECT_EQ(game().Find("CurrencyManager", true), nullptr);
    EXPECT_EQ(game().Find("LevelManager", true), nullptr);
    EXPECT_EQ(player().namePlayer->text, "PLAYER");
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("content "), std::string::npos) << "every capture key is read: " << line.text;
}

// Each row: the keys that go down in one frame, the player's state after, and
// the state forced on every bot (normal: left to its accuracy row).
struct KeyCase {
    const char* name;
    // The list does not own its keys: they live as long as the table it is initialised in, so a
    // copy of a row must not outlive that table.
    std::initializer_list<KeyCode> keys;
    State player;
    State bots;
};

TEST_F(CaptureMatch, OnlyTheFirstOperatorKeyOfAFrameActsAndEAndRLeaveTheBuzzersToTheTimers) {
    // The last two rows show that priority does not follow queue order: R is queued ahead of A,
    // yet A decides.
    const KeyCase cases[] = {
        {"A", {KeyCode::A}, State::validate, State::normal},
        {"Z", {KeyCode::Z}, State::wrong, State::normal},
        {"E", {KeyCode::E}, State::validate, State::validate},
        {"R", {KeyCode::R}, State::wrong, State::wrong},
        {"Z before E", {KeyCode::Z, KeyCode::E}, State::wrong, State::normal},
        {"A before R", {KeyCode::R, KeyCode::A}, State::validate, State::normal},
    };
    int turn = 0;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        WaitForQuestion(turn);
        ASSERT_FALSE(AnyBotPressing());
        // Taken before the keys go down, so rows that leave the bots alone can prove their states
        // were not touched.
        std::vector<State> before;
        for (auto& bot : gm()->opponent) before.push_back(bot->currentState);
        PressTogether(c.keys);
        EXPECT_EQ(player().currentState, c.player);
        EXPECT_EQ(gm()->opponentAnswerChosen, c.bots != State::normal);
        for (size_t i = 0; i < gm()->opponent.size(); ++i) {
            auto& bot = gm()->opponent[i];
            EXPECT_EQ(bot->currentState, c.bots == State::normal ? before[i] : c.bots);
            EXPECT_TRUE(bot->IsInvoking("EndReflection") || bot->IsInvoking("Reply")) << "still on its own timer";
        }
        // A second key for the same question changes nothing.
        PressTogether({c.player == State::validate ? KeyCode::Z : KeyCode::A});
        EXPECT_EQ(player().currentState, c.player);
        ASSERT_TRUE(StepUntil([&] { return gm()->currentTurnIndex == turn + 1; }));
        EXPECT_FALSE(gm()->opponentAnswerChosen) << "cleared once the question is scored";
        ++turn;
        // Each row uses up one question, so the loop ends with the match; waiting for a further
        // question would only run into the step limit.
        if (turn == gm()->countTurn) break;
    }
}

TEST_F(CaptureMatch, AfterEEveryBotScoresAndTheNextQuestionDrawsAgain) {
    for (auto& bot : gm()->opponent) {
        bot->currentPourcentage = {};  // a row of zeros: never right by itself
    }
    WaitForQuestion(0);
    PressTogether({KeyCode::E});
    ASSERT_TRUE(StepUntil([&] { return gm()->currentTurnIndex == 1; }));
    // With a row of zeros, this point can only come from the forced answer.
    for (auto& bot : gm()->opponent) EXPECT_EQ(bot->score, 1);
    WaitForQuestion(1);
    PressTogether({KeyCode::A});
    ASSERT_TRUE(StepUntil([&] { return gm()->currentTurnIndex == 2; }));
    // A forced state carried over from the first question would make this 2.
    for (auto& bot : gm()->opponent) EXPECT_LE(bot->score, 1) << "drawn from the row again";
}

TEST_F(CaptureMatch, WithoutUAModeTheOperatorKeysDoNothing) {
    gm()->UAMode = false;
    WaitForQuestion(0);
    for (KeyCode k : {KeyCode::A, KeyCode::Z, KeyCode::E, KeyCode::R}) PressTogether({k});
    EXPECT_EQ(player().currentState, State::current);
    EXPECT_FALSE(gm()->opponentAnswerChosen);
    // Four presses took eight frames, and the count of answers still due has not dropped.
    EXPECT_EQ(gm()->countPlayerDontAnswer, 3);
}

TEST_F(CaptureMatch, HiddenAnswersShowNoButtonsAndAreScoredHalfASecondAfterTheLastAnswer) {
    gm()->HideAnswer = true;
    WaitForQuestion(0);
    Step(90);  // past the time the buttons would have slid in
    EXPECT_EQ(ActiveLayouts(), 0);
    PressTogether({KeyCode::A});
    // The player's answer is in already; the remaining frames let the bots' own timers run out.
    ASSERT_TRUE(StepUntil([&] { return gm()->countPlayerDontAnswer == 0; }));
    EXPECT_TRUE(gm()->IsInvoking("DisplayGoodAnswer"));
    // 29 frames are about 0.48 s and 31 about 0.52 s, so the two checks bracket the half second
    // without depending on the exact frame.
    Step(29);
    EXPECT_EQ(player().score, 0);
    Step(2);
    EXPECT_EQ(player().score, 1) << "scored at once, with no button to highlight";
    EXPECT_EQ(ActiveLayouts(), 0);
}

TEST_F(CaptureMatch, TheEndOpensNoPanelAndChangesOnlyTheQuestionCursor) {
    // Starting from 2 instead of 0 tells an advancing cursor from one that is reset or
    // overwritten: a match of five questions would end at 7.
    engine::PlayerPrefs::SetInt("questionIndex", 2);
    const glm::vec3 cameraAtMatch = gm()->positionStart->transform().position();
    for (int turn = 0; turn < gm()->countTurn; ++turn) {
        WaitForQuestion(turn);
        PressTogether({KeyCode::A});
    }
    // Either word will do, since the result also depends on what the bots draw.
    ASSERT_TRUE(StepUntil([&] { return log.Contains("Success") || log.Contains("GameOver"); }));
    // Ten more seconds give a delayed panel, camera move or reload time to show up before the
    // checks.
    Step(600);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("questionIndex", 0), 2 + gm()->countTurn);
    for (const char* key : {"Rank", "LM_CurrentLevel", "TotalCurrencyKey", "LeagueON", "UnlockLeague"})
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(key)) << key;
    EXPECT_TRUE(services.analytics->calls.empty());
    // The picture zoom's light cue (also when a question leaves) is the only one.
    for (engine::HapticType h : services.haptics->played) EXPECT_EQ(h, engine::HapticType::LightImpact);
    EXPECT_FALSE(game().reloadPending()) << "the last view stays until Escape";
    EXPECT_LT(glm::distance(gm()->cam->transform().position(), cameraAtMatch), 1e-3f) << "no move to the winner";
    EXPECT_EQ(UIController_UA::Instance->screenHistory.size(), 1u) << "only the gameplay panel was ever shown";

    PressTogether({KeyCode::Escape});
    // The first load is the one in SetUp, the second comes from Escape.
    EXPECT_EQ(game().sceneLoadCount(), 2);
}

}  // namespace
