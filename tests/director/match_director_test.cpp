// The match director: start-up, the question cursor across matches, winner
// and payouts, progression events, the league flag and the developer keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "match_fixture.h"
#include "platform/resources.h"
#include "platform/temp_dir.h"
#include "platform/tween.h"

using engine::PlayerPrefs;
using GridState = ElementGrid::State;

namespace {

using DirectorTest = MatchFixture;

// Compares whole strings, so an expected event must be written out in full, brackets included.
bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST_F(DirectorTest, StartUpInitialisesSeatsAndOpensTheTitle) {
    Load();
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(gm->uiC.get(), ui);
    EXPECT_TRUE(gm->Qmanager);
    EXPECT_TRUE(gm->lvlM);
    EXPECT_EQ(gm->cam.get(), camera);
    EXPECT_EQ(player->listElement.size(), 5u);
    for (auto* b : bots) EXPECT_EQ(b->listElement.size(), 5u);
    EXPECT_EQ(ManageScoreEnd::instance->rows[0].cells.size(), 5u);
    EXPECT_TRUE(Shown(UIPanelName::TITLE_SCREEN));
    EXPECT_FALSE(Shown(UIPanelName::LEAGUE));
    EXPECT_EQ(gm->playersLeft, 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("UnlockLeague"));  // rank 1 is below the league's rank 3
}

TEST_F(DirectorTest, LeagueUnlockIsSentOnceWhenTheRankIsReached) {
    PlayerPrefs::SetInt("Rank", 3);
    engine::LogCapture log;
    Load();
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockLeague"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "Unlock League"));
    Load();
    EXPECT_EQ(std::count(services.analytics->calls.begin(), services.analytics->calls.end(),
                         "ProgressionEvent(Complete, UNLOCK_LEAGUE)"),
              1);
}

TEST_F(DirectorTest, CursorWalksTheBankThenDrawsAtRandom) {
    // Three records remain in a bank of ten: turns 0 to 2 read records 7, 8 and 9. Turns 3 and 4
    // stand at cursors 10 and 11, past the end, and get a random record.
    PlayerPrefs::SetInt("questionIndex", 7);
    engine::LogCapture log;
    Load();
    const auto asked = PlayMatch({true, true, true, true, true});
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[0], 7);
    EXPECT_EQ(asked[1], 8);
    EXPECT_EQ(asked[2], 9);
    // The drawn records are not predictable, so only the range 0 to 9 is checked.
    for (int i : {3, 4}) {
        EXPECT_GE(asked[i], 0);
        EXPECT_LT(asked[i], 10);
    }
    // The cursor keeps counting past the bank's size and is not wrapped: 7 + 5 = 12.
    EXPECT_EQ(PlayerPrefs::GetInt("questionIndex"), 12);
    EXPECT_TRUE(log.Contains("7 -- 10"));
    EXPECT_TRUE(log.Contains("11 -- 10"));
    // Each question scored reports the cursor it was read at, three digits.
    const auto events = Progressions();
    for (const char* id : {"007", "008", "009", "010", "011"})
        EXPECT_TRUE(Contains(events, std::string("ProgressionEvent(Undefined, Question_SUCCESS_") + id + ")")) << id;

    // The next match goes on from the stored cursor.
    gm->RestartGame();
    FinishReload();
    gm->StartGame();
    WaitForQuestion(0);
    EXPECT_EQ(gm->currentIndexQuestion, 12);
    EXPECT_TRUE(log.Contains("12 -- 10"));
}

// A question is put in play with its picture found then; one whose picture
// is missing is passed over for the next record, with a log line, and the
// cursor moves past it.
TEST_F(DirectorTest, AQuestionWhosePictureIsMissingIsPassedOverForTheNext) {
    TempDir content;
    std::filesystem::create_directories(content / "resources" / "ImageQuestions_Sprites");
    WriteFile(content / "resources" / "ImageQuestions_Sprites" / "flag_here.png",
              std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x02\x08\x06\0\0\0\0\0\0\0", 33));
    engine::Resources::SetRoot(content.path().string());
    PlayerPrefs::SetInt("questionIndex", 7);
    Load();
    QuestionList& list = QuestionManager::instance->ListQuestionUS;
    QuestionList withPictures;
    for (size_t i = 0; i < list.size(); ++i) {
        const QAPtr qa = list.At(i);
        const char* picture = i == 7 ? "flag_gone" : i == 8 ? "flag_here" : "";
        withPictures.Add(qa->index, qa->question, qa->goodAnswer, qa->wrongAnswer, picture);
    }
    list = withPictures;
    engine::LogCapture log;
    StartMatch();
    ASSERT_TRUE(gm->currentQuestion);
    EXPECT_EQ(gm->currentQuestion->index, 8);
    ASSERT_TRUE(gm->currentQuestion->questionImage);
    EXPECT_EQ(gm->currentQuestion->questionImage->name, "flag_here");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Couldn't find Sprite :: flag_gone"));
    EXPECT_TRUE(log.Contains("Question bank: \"Question 7\" is skipped: its picture flag_gone is missing"));
    PlayQuestion(true);
    WaitForQuestion(1);
    EXPECT_EQ(gm->currentQuestion->index, 9);
    engine::Resources::SetRoot(".");
}

// A bank whose questions all miss their pictures has nothing to ask: the
// match does not start rather than wait on a first question for ever.
TEST_F(DirectorTest, ABankWhosePicturesAreAllMissingDoesNotStart) {
    Load();
    QuestionList& list = QuestionManager::instance->ListQuestionUS;
    QuestionList missing;
    for (size_t i = 0; i < list.size(); ++i) {
        const QAPtr qa = list.At(i);
        missing.Add(qa->index, qa->question, qa->goodAnswer, qa->wrongAnswer, i % 2 ? "flag_gone" : "flag_lost");
    }
    list = missing;
    engine::LogCapture log;
    gm->StartGame();
    for (int i = 0; i < 600; ++i) Frame();  // ten seconds: past the opening
    EXPECT_TRUE(log.Contains("GameManager : no questions to play; the match does not start"));
    EXPECT_FALSE(gm->questionDisplay);
    EXPECT_FALSE(gm->currentQuestion);
}

TEST_F(DirectorTest, TieGoesToThePlayer) {
    // The start event carries the level being played, 004. The win raises the stored level first,
    // so the complete event carries 005.
    PlayerPrefs::SetInt("LM_CurrentLevel", 4);
    Load();
    // Bots never right; the player never right either: 0 - 0 - 0.
    PlayMatch({false, false, false, false, false});
    EXPECT_EQ(player->score, 0);
    EXPECT_TRUE(Shown(UIPanelName::LEVEL_SUCCESS));
    EXPECT_EQ(PlayerPrefs::GetInt("LM_CurrentLevel"), 5);
    // No rank was stored, which counts as rank 1, and the win adds one.
    EXPECT_EQ(PlayerPrefs::GetInt("Rank"), 2);
    const auto events = Progressions();
    EXPECT_TRUE(Contains(events, "ProgressionEvent(Start, 004)"));
    EXPECT_TRUE(Contains(events, "ProgressionEvent(Complete, 005)"));
    // With no stored cursor the first question is read at 0, hence the id 000.
    EXPECT_TRUE(Contains(events, "ProgressionEvent(Undefined, Question_FAIL_000)"));
    EXPECT_FALSE(Contains(events, "ProgressionEvent(Fail, 004)"));
    // The camera visits the player's seat.
    RunUntil([&] { return !engine::Tweens::IsTweening(camera->gameObject()); });
    EXPECT_NEAR(glm::distance(camera->transform().position(), player->posCamera->transform().position()), 0.0f,
                1e-3f);
}

TEST_F(DirectorTest, FirstOfTwoBestBotsWinsAndTheLevelStays) {
    // Options are read while the scene is built, so they have to be set before Load.
    options.botPercent = {100, 100};
    Load();
    // The player ends with 2 right answers against 5 for each bot, so the tie is between the bots
    // alone.
    PlayMatch({true, false, true, false, false});
    EXPECT_EQ(bots[0]->score, 5);
    EXPECT_EQ(bots[1]->score, 5);
    EXPECT_TRUE(Shown(UIPanelName::GAME_OVER));
    // HasKey and not a value is checked: a loss must not write the level or the rank at all, not
    // even with its default.
    EXPECT_FALSE(PlayerPrefs::HasKey("LM_CurrentLevel"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Rank"));
    EXPECT_TRUE(Contains(Progressions(), "ProgressionEvent(Fail, 001)"));
    RunUntil([&] { return !engine::Tweens::IsTweening(camera->gameObject()); });
    // Seats stand 3 units apart, so the camera's place tells the first bot's seat from the
    // second's.
    EXPECT_NEAR(glm::distance(camera->transform().position(), bots[0]->posCamera->transform().position()), 0.0f,
                1e-3f);
}

TEST_F(DirectorTest, GameOverPaysAtLeastTheMinimum) {
    struct Case {
        int playerRight;
        int paid;
    };
    // Bots always right, so every match is lost; 20 per right answer, minimum 50.
    options.botPercent = {100, 100};
    options.currencyPerGoodAnswer = 20;
    // The pay is the larger of the two amounts: 0 x 20 = 0 and 2 x 20 = 40 are both raised to 50,
    // while 4 x 20 = 80 is paid as it is.
    for (const Case& c : {Case{0, 50}, Case{2, 50}, Case{4, 80}}) {
        Load();
        std::vector<bool> answers(5, false);
        // Marks the first playerRight questions as right and leaves the rest wrong. Even 4 right
        // answers stay below the bots' 5, so the match is still lost.
        std::fill_n(answers.begin(), c.playerRight, true);
        PlayMatch(answers);
        ASSERT_TRUE(Shown(UIPanelName::GAME_OVER)) << c.playerRight;
        EXPECT_EQ(CurrencyManager::Instance->TMPCurrency, c.paid) << c.playerRight;
    }
}

TEST_F(DirectorTest, EveryAnswerIsAwaitedBeforeTheReveal) {
    Load();
    StartMatch();
    // Starts the bots' timers. Three answers are open at this point, one for each seat.
    gm->ReflectionOpponents();
    // The bots' timers run 1 s; with nobody else answering, the reveal waits
    // for the player however long it takes.
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(gm->countPlayerDontAnswer, 1);
    EXPECT_FALSE(gm->IsInvoking("DisplayGoodAnswer"));
    gm->PlayerReplyAnswer(true);
    EXPECT_EQ(gm->countPlayerDontAnswer, 0);
    // The last answer schedules the reveal as a named call, which is why it can be seen pending
    // before any further frame.
    EXPECT_TRUE(gm->IsInvoking("DisplayGoodAnswer"));
    EXPECT_EQ(player->currentState, GridState::validate);
}

TEST_F(DirectorTest, LeagueFlagIsConsumedByOneReload) {
    PlayerPrefs::SetInt("LeagueON", 1);
    Load();
    EXPECT_TRUE(Shown(UIPanelName::LEAGUE));
    EXPECT_TRUE(gm->isLeague);
    // The default of -1 tells a stored 0 from a key that was removed or never written.
    EXPECT_EQ(PlayerPrefs::GetInt("LeagueON", -1), 0);
    Load();
    EXPECT_TRUE(Shown(UIPanelName::TITLE_SCREEN));
    EXPECT_FALSE(gm->isLeague);
}

TEST_F(DirectorTest, LeagueMatchSetsTheFlagForTheNextScene) {
    Load();
    // Has to come before the match starts, since the end of the match depends on league mode.
    gm->DisplayLeague(true);
    EXPECT_TRUE(gm->leagueObj->activeSelf());
    PlayMatch({true, true, true, true, true});
    EXPECT_EQ(PlayerPrefs::GetInt("LeagueON"), 1);
    EXPECT_TRUE(Shown(UIPanelName::LEVEL_SUCCESS));
    EXPECT_FALSE(PlayerPrefs::HasKey("LM_CurrentLevel"));  // a league win is no level-up
    // From level 1 a normal win would have sent this event with the raised level, 002.
    EXPECT_FALSE(Contains(Progressions(), "ProgressionEvent(Complete, 002)"));
}

TEST_F(DirectorTest, EscapeReloadsTheScene) {
    Load();
    const long loads = engine.sceneLoadCount();
    // Start-up may have played something already. Clearing the list lets the whole of it be
    // compared with one entry.
    services.haptics->played.clear();
    engine::Input::QueueKeyDown(engine::KeyCode::Escape);
    Frame();
    EXPECT_EQ(services.haptics->played, (std::vector<engine::HapticType>{engine::HapticType::Selection}));
    // One frame both reads the key and carries out the reload, so the count has risen by exactly
    // one.
    EXPECT_EQ(engine.sceneLoadCount(), loads + 1);
    engine::Input::QueueKeyUp(engine::KeyCode::Escape);
}

TEST_F(DirectorTest, DeveloperKeysEandRScoreAtOnceAndStopTheReveal) {
    // The switch is static and outlives the scene. The fixture's TearDown turns it off again, even
    // when a test stops early.
    DeveloperKeys::SetEnabled(true);
    Load();
    StartMatch();
    // E: the first bot right, the player's answer forwarded (no gameplay
    // panel here), the question scored at once.
    Press(engine::KeyCode::E);
    EXPECT_TRUE(gm->DebugUA);
    EXPECT_EQ(gm->currentTurnIndex, 1);
    EXPECT_EQ(bots[0]->score, 1);
    EXPECT_EQ(bots[1]->score, 0);  // no decision of its own
    EXPECT_EQ(bots[0]->listElement[0]->currentState, GridState::validate);
    WaitForQuestion(1);
    Press(engine::KeyCode::R);
    // R scores the question with the first bot wrong, so its score stays at 1 from the E before.
    EXPECT_EQ(bots[0]->score, 1);
    EXPECT_EQ(bots[0]->listElement[1]->currentState, GridState::wrong);
    // While DebugUA is set, answers lead to no reveal.
    WaitForQuestion(2);
    gm->ReflectionOpponents();
    gm->PlayerReplyAnswer(true);
    // 240 frames are 4 seconds, longer than the bots' 1 second timers, so a reveal would have been
    // scheduled by now.
    for (int i = 0; i < 240; ++i) Frame();
    EXPECT_FALSE(gm->IsInvoking("DisplayGoodAnswer"));
    EXPECT_EQ(gm->currentTurnIndex, 2);
    Press(engine::KeyCode::A);
    EXPECT_FALSE(gm->DebugUA);
}

TEST_F(DirectorTest, ScoringPastTheLastQuestionIsRefused) {
    DeveloperKeys::SetEnabled(true);
    // With a single turn and a single bot, the first E already uses up the match.
    options.countTurn = 1;
    options.botPercent = {100};
    Load();
    StartMatch();
    Press(engine::KeyCode::E);
    EXPECT_EQ(gm->currentTurnIndex, 1);
    Press(engine::KeyCode::E);  // nothing left to score
    EXPECT_EQ(gm->currentTurnIndex, 1);
    EXPECT_EQ(bots[0]->score, 1);
    // The refused press must leave the stored cursor alone as well, or the next match would skip a
    // record.
    EXPECT_EQ(PlayerPrefs::GetInt("questionIndex"), 1);
}

TEST_F(DirectorTest, ThreeDigitNumbers) {
    EXPECT_EQ(GameManager::ThreeDigits(0), "000");
    EXPECT_EQ(GameManager::ThreeDigits(7), "007");
    EXPECT_EQ(GameManager::ThreeDigits(42), "042");
    // Three digits are a minimum width: longer numbers are not cut.
    EXPECT_EQ(GameManager::ThreeDigits(1234), "1234");
}

TEST_F(DirectorTest, RemoveOpponentTellsWhenNoBotIsLeft) {
    Load();
    // The return value is true only when the removal empties the list, so the first of two bots
    // gives false.
    EXPECT_FALSE(gm->RemoveOpponent(bots[0]));
    EXPECT_EQ(gm->opponent.size(), 1u);
    EXPECT_TRUE(gm->RemoveOpponent(bots[1]));
    EXPECT_EQ(gm->playersLeft, 3);  // the count label is not touched
}

}  // namespace

// The player's answer counts once per question: repeated presses or keys
// neither count more answers nor change the first one.
TEST_F(DirectorTest, ThePlayersAnswerCountsOncePerQuestion) {
    Load();
    StartMatch();
    gm->ReflectionOpponents();
    // Takes the open answers from 3 to 2. The two calls after it must change neither the count nor
    // the cell.
    gm->PlayerReplyAnswer(false);
    gm->PlayerReplyAnswer(true);
    gm->PlayerReplyAnswer(true);
    EXPECT_EQ(gm->countPlayerDontAnswer, 2) << "one answer counted, the bots' still to come";
    EXPECT_EQ(player->currentState, ElementGrid::State::wrong) << "the first answer stands";
    WaitForReveal();
    // Scoring moves the match on to the next question, and that is when the player's answer is
    // accepted again.
    gm->AddScoreToPlayers(false);
    WaitForQuestion(1);
    gm->PlayerReplyAnswer(true);
    EXPECT_EQ(player->currentState, ElementGrid::State::validate) << "the next question takes an answer again";
}

// Each pause of the match has its own key: the first question's wait, the
// wait before the reveal, the reveal's hold, the pause between questions and
// the one before the end screen each take their own time.
TEST_F(DirectorTest, EachPauseTakesItsOwnTime) {
    Load();
    gm->timeRealStart = 0.0f;
    gm->timeFirstQuestion = 2.0f;
    gm->timeNextQuestion = 0.5f;
    gm->timeBeforeReveal = 1.0f;
    gm->delayEndGame = 1.5f;  // the reveal's hold
    gm->timeBeforeEndScreen = 0.75f;
    gm->countTurn = 2;
    gm->StartGame();
    RunUntil([&] { return gm->IsInvoking("DisplayQuestion"); });
    auto framesUntil = [&](const std::function<bool()>& done) {
        int frames = 0;
        for (; !done() && frames < 3600; ++frames) Frame();
        return frames;
    };
    EXPECT_NEAR(framesUntil([&] { return gm->questionDisplay; }), 120, 2);  // the first question's wait
    gm->PlayerReplyAnswer(true);
    for (auto* bot : bots) bot->ReplyAnswer(), gm->PlayerAnswer();
    EXPECT_NEAR(framesUntil([&] { return !gm->IsInvoking("DisplayGoodAnswer"); }), 60, 2);
    gm->AddScoreToPlayers(false);
    EXPECT_NEAR(framesUntil([&] { return !gm->IsInvoking("GoToNextQuestion"); }), 90, 2);
    EXPECT_NEAR(framesUntil([&] { return gm->questionDisplay; }), 30, 2);  // between questions
    gm->PlayerReplyAnswer(true);
    for (auto* bot : bots) bot->ReplyAnswer(), gm->PlayerAnswer();
    framesUntil([&] { return !gm->IsInvoking("DisplayGoodAnswer"); });
    gm->AddScoreToPlayers(false);
    framesUntil([&] { return !gm->IsInvoking("EndGame"); });
    EXPECT_TRUE(gm->IsInvoking("LevelSuccess") || gm->IsInvoking("GameOver"));
    EXPECT_NEAR(framesUntil([&] { return !gm->IsInvoking("LevelSuccess") && !gm->IsInvoking("GameOver"); }), 45, 2);
}
