// The typed question: keys typed on a physical keyboard, one validation per
// question, the typed reveal and the bots' typed replies.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "match_fixture.h"

using engine::KeyCode;
using engine::PlayerPrefs;
using GridState = ElementGrid::State;

namespace {

// Adds to the match fixture a match whose last question is typed. Call LoadTyped() first, then
// ReachTypedQuestion(), which reads options.countTurn to know how many ordinary questions to play.
struct TypedTest : MatchFixture {
    void LoadTyped(const std::string& good = "Paris", int countTurn = 1) {
        // Options are filled in before Load(), which sets up the match from them. typingON alone
        // is not enough: without the keyboard option nothing can be typed.
        options.typingON = true;
        options.keyboard = true;
        options.countTurn = countTurn;
        options.goodAnswer = good;
        Load();
    }
    // Up to the typed question on screen, the bots' timers started.
    void ReachTypedQuestion() {
        StartMatch();
        // Plays the countTurn - 1 questions before the typed one: with countTurn 3 it plays turns
        // 0 and 1 and waits for 1 and 2; with 1 the loop does not run.
        for (int turn = 0; turn + 1 < options.countTurn; ++turn) {
            EXPECT_FALSE(gm->typingActivate) << turn;
            PlayQuestion(true);
            WaitForQuestion(turn + 1);
        }
        ASSERT_TRUE(gm->typingActivate);
        gm->ReflectionOpponents();
    }
    int DebugLines(const engine::LogCapture& log) const { return log.Count("Debug : "); }
};

TEST_F(TypedTest, OnlyTheLastQuestionIsTyped) {
    LoadTyped("Paris", 3);
    ReachTypedQuestion();
    EXPECT_EQ(gm->currentTurnIndex, 2);
    EXPECT_EQ(gm->wordTyping, "");
}

TEST_F(TypedTest, SingleQuestionMatchIsTyped) {
    engine::LogCapture log;
    LoadTyped("Paris", 1);
    ReachTypedQuestion();
    EXPECT_TRUE(log.Contains("Show Typping"));
}

TEST_F(TypedTest, WordIsBuiltInCapitalsAndMatchedWithoutCase) {
    LoadTyped("Paris");
    ReachTypedQuestion();
    Type("PARIS");
    EXPECT_EQ(gm->wordTyping, "PARIS");
    EXPECT_EQ(keyboardText->text, "PARIS");
    Press(KeyCode::Return);
    EXPECT_EQ(player->currentState, GridState::validate);
    // Validation keeps the word in lower case in saveWordTyping and empties wordTyping, so PARIS
    // still matches the answer Paris.
    EXPECT_EQ(gm->saveWordTyping, "paris");
    EXPECT_EQ(gm->wordTyping, "");
    EXPECT_EQ(keyboardText->text, "PARIS") << "the word stays readable until the reveal";
    WaitForReveal();  // the typed reveal scores by itself
    EXPECT_EQ(player->score, 1);
    EXPECT_EQ(gm->currentTurnIndex, 1);
}

TEST_F(TypedTest, TrailingSpaceInTheGoodAnswerCannotBeTyped) {
    LoadTyped("Paris ");
    ReachTypedQuestion();
    Type("PARIS");
    // The answer is not trimmed: the typed word lacks its last character, the space, so it counts
    // as wrong.
    Press(KeyCode::Return);
    EXPECT_EQ(player->currentState, GridState::wrong);
}

// OK on an empty line is no answer: nothing is counted until a letter is typed.
TEST_F(TypedTest, EmptyWordIsNoAnswer) {
    LoadTyped();
    ReachTypedQuestion();
    Press(KeyCode::Backspace);  // nothing to remove
    EXPECT_EQ(gm->wordTyping, "");
    Press(KeyCode::Return);
    // Three seats, the player and two bots, are still without an answer; a counted validation
    // takes one off, giving 2 below.
    EXPECT_EQ(gm->countPlayerDontAnswer, 3);
    EXPECT_NE(player->currentState, GridState::wrong);
    Type("PARIS");
    Press(KeyCode::Return);
    EXPECT_EQ(gm->countPlayerDontAnswer, 2);
    EXPECT_EQ(player->currentState, GridState::validate);
}

TEST_F(TypedTest, ReturnTwiceCountsTheFirstValidationOnly) {
    engine::LogCapture log;
    LoadTyped();
    ReachTypedQuestion();
    Type("PARIS");
    Press(KeyCode::Return);
    EXPECT_EQ(gm->countPlayerDontAnswer, 2);
    // Typing again after validation must not replace the first answer: both the count and
    // saveWordTyping keep their values.
    Type("LYON");
    Press(KeyCode::Return);  // before the reveal
    EXPECT_EQ(gm->countPlayerDontAnswer, 2);
    EXPECT_EQ(player->currentState, GridState::validate);
    EXPECT_EQ(gm->saveWordTyping, "paris");
    WaitForReveal();
    EXPECT_EQ(player->score, 1);
    Press(KeyCode::Return);  // after the reveal
    EXPECT_EQ(gm->saveWordTyping, "paris");
    EXPECT_EQ(player->score, 1);
    EXPECT_EQ(DebugLines(log), 3);  // the player and the two bots, once each
    RunUntil([&] { return Shown(UIPanelName::LEVEL_SUCCESS) || Shown(UIPanelName::GAME_OVER); });
    EXPECT_EQ(player->score, 1);
}

TEST_F(TypedTest, ShiftHeldWithALetterAddsTheLetterOnly) {
    engine::LogCapture log;
    LoadTyped();
    ReachTypedQuestion();
    // Both keys go down before one Frame(), so they are handled together: Shift has no letter and
    // is only logged, while A is added.
    engine::Input::QueueKeyDown(KeyCode::LeftShift);
    engine::Input::QueueKeyDown(KeyCode::A);
    Frame();
    EXPECT_EQ(gm->wordTyping, "A");
    EXPECT_TRUE(log.Contains("Letter doesn't exsit :: LEFTSHIFT"));
    // A has to be released before B goes down, or the held A would be added again.
    engine::Input::QueueKeyUp(KeyCode::A);
    Frame();
    // Shift still held: a new key down processes every held key again.
    engine::Input::QueueKeyDown(KeyCode::B);
    Frame();
    EXPECT_EQ(gm->wordTyping, "AB");
    // One line from the frame with A and one from the frame with B, as Shift was held in both.
    EXPECT_EQ(log.Count("Letter doesn't exsit :: LEFTSHIFT"), 2);
    engine::Input::QueueKeyUp(KeyCode::B);
    engine::Input::QueueKeyUp(KeyCode::LeftShift);
    Frame();
}

TEST_F(TypedTest, TheLineStopsTakingLettersWhenFull) {
    LoadTyped();
    ReachTypedQuestion();
    gm->maxTypedLetters = 3;
    Type("PARIS");
    EXPECT_EQ(gm->wordTyping, "PAR");
    Press(KeyCode::Backspace);
    Type("IS");
    EXPECT_EQ(gm->wordTyping, "PAI");
}

TEST_F(TypedTest, KeysWithoutAnOnScreenKeyAreRefused) {
    engine::LogCapture log;
    LoadTyped();
    ReachTypedQuestion();
    Type("P");
    Press(KeyCode::Alpha1);
    Press(KeyCode::Space);
    EXPECT_EQ(gm->wordTyping, "P");
    EXPECT_TRUE(log.Contains("Letter doesn't exsit :: ALPHA1"));
    EXPECT_TRUE(log.Contains("Letter doesn't exsit :: SPACE"));
    Press(KeyCode::Backspace);
    EXPECT_EQ(gm->wordTyping, "");
    EXPECT_EQ(keyboardText->text, "_ _ _ _ _") << "one blank per letter of the answer";
}

// The game's own control keys (back/pause, focus moves, full screen,
// screenshot) are no letters: they change nothing and log no unknown letter.
TEST_F(TypedTest, ControlKeysAreNotOfferedAsLetters) {
    engine::LogCapture log;
    LoadTyped();
    ReachTypedQuestion();
    Type("P");
    for (KeyCode key : {KeyCode::Escape, KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow,
                        KeyCode::RightArrow, KeyCode::LeftAlt, KeyCode::RightAlt, KeyCode::F11, KeyCode::F12}) {
        SCOPED_TRACE(engine::KeyName(key));
        Press(key);
        EXPECT_EQ(gm->wordTyping, "P");
    }
    EXPECT_EQ(log.Count("Letter doesn't exsit"), 0);
}

TEST_F(TypedTest, DeveloperKeysDoNotActWhileTyping) {
    LoadTyped("Eraz");
    ReachTypedQuestion();
    Type("ERAZ");
    // DebugUA or the turn index would change if a letter of the answer also acted as a developer
    // key.
    EXPECT_FALSE(gm->DebugUA);
    EXPECT_EQ(gm->currentTurnIndex, 0);
    EXPECT_EQ(gm->wordTyping, "ERAZ");
}

TEST_F(TypedTest, TypedRevealScoresEverySeat) {
    // 100 makes the first bot right and -1 makes the second wrong, so both outcomes are covered.
    // The player's NICE is wrong as well.
    options.botPercent = {100, -1};
    LoadTyped();
    ReachTypedQuestion();
    Type("NICE");
    Press(KeyCode::Return);
    WaitForReveal();
    EXPECT_EQ(bots[0]->score, 1);
    EXPECT_EQ(bots[1]->score, 0);
    EXPECT_EQ(player->score, 0);
    EXPECT_EQ(bots[0]->listElement[0]->currentState, GridState::validate);
    EXPECT_EQ(bots[1]->listElement[0]->currentState, GridState::wrong);
    EXPECT_TRUE(gm->IsInvoking("EndGame"));
}

TEST_F(TypedTest, NoKeyboardNoTyping) {
    options.typingON = true;
    options.countTurn = 1;
    Load();
    StartMatch();
    gm->ReflectionOpponents();
    Type("PIG");  // no developer key among these letters
    EXPECT_EQ(gm->wordTyping, "");
}

}  // namespace

// The typed turn skips what the keyboard cannot type (accents, digits,
// spaces) and answers it needs for the bots, whatever the cursor. A scan
// ahead in order moves the cursor past the record asked (and the analytics
// name it), so the next match does not ask it again; a scan that wraps round
// the bank advances the cursor by one.
namespace {
struct TypeablePickTest : TypedTest {};
}  // namespace

TEST_F(TypeablePickTest, TheTypedTurnGetsATypeableQuestionWhateverTheCursor) {
    struct Case {
        const char* what;
        int countTurn;
        int cursor;
        int expected;     // the record of the typed turn
        int cursorAfter;  // the stored cursor after it
    } cases[] = {{"from the cursor on", 1, 0, 3, 4},
                 {"a typeable record at the cursor", 1, 3, 3, 4},
                 {"wrapping round", 1, 9, 3, 10},
                 {"a cursor that is not a multiple of the match length", 3, 2, 8, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options.bankSize = 10;
        LoadTyped("Paris", c.countTurn);
        auto& list = QuestionManager::instance->ListQuestionUS;
        ASSERT_GE(list.size(), 5u);
        const std::vector<std::pair<std::string, std::vector<std::string>>> records = {
            {"Brasília", {"Lima", "Quito"}},  // an accent
            {"26", {"TWELVE", "TEN"}},         // digits
            {"Lima", {"La Paz", "São Paulo"}},  // no typeable wrong answer for the bots
            {"Lima", {"La Paz", "Quito"}},     // typeable
            {"New York", {"Lima"}}};           // a space
        QuestionList retyped;
        for (size_t i = 0; i < list.size(); ++i) {
            QAPtr qa = list.At(i);
            qa->goodAnswer = records[i % records.size()].first;
            qa->wrongAnswer = records[i % records.size()].second;
            retyped.Add(*qa);
        }
        list = retyped;
        PlayerPrefs::SetInt(GameManager::kQuestionIndexKey, c.cursor);
        ReachTypedQuestion();
        ASSERT_TRUE(gm->currentQuestion);
        EXPECT_EQ(gm->currentQuestion->index, c.expected);
        EXPECT_EQ(keyboardText->text, "_ _ _ _") << "one blank per letter of Lima";
        Type("LIMA");
        Press(KeyCode::Return);
        EXPECT_EQ(player->currentState, GridState::validate);
        WaitForReveal();
        EXPECT_EQ(PlayerPrefs::GetInt(GameManager::kQuestionIndexKey, -1), c.cursorAfter);
        const std::string id = fmt::format("ProgressionEvent(Undefined, Question_SUCCESS_{:03})", c.expected);
        EXPECT_NE(std::find(services.analytics->calls.begin(), services.analytics->calls.end(), id),
                  services.analytics->calls.end())
            << id;
    }
}
