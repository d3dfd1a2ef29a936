// The bots' answer model: which accuracy row a match uses, which percentage
// of it a question uses, and the draw against it.
#include <gtest/gtest.h>

#include <string>

#include "platform/log_capture.h"
#include "seat_scene.h"

using namespace seats;
using engine::PlayerPrefs;

// Checks the bots' answers in three stages: the kind of match picks a row, the score situation
// picks a percentage from it, and a random draw against that percentage decides the answer. The
// first test calls the static lookup directly, without a scene. The others use SeatScene, where
// Load builds the match and RevealAndStart brings it to the point where bots hold their row, so
// settings that affect the row are made before that call.
TEST(AccuracyRow, TheSituationAgainstThePlayerPicksThePercentage) {
    const Row row = DistinctRow(TypeGame::OnBoarding);  // 1..8 in field order
    // The bot's score minus the player's decides: above 0 is winning, 0 is equality, -1 is losing
    // small, and -2 or lower is losing big. For example, 1 against 3 gives -2 and so
    // TurnLosingBig.
    struct Case {
        int bot, player;
        bool last;
        int expected;
        const char* field;
    } cases[] = {
        {3, 2, true, row.LastTurnWinning, "LastTurnWinning"},
        {2, 2, true, row.LastTurnEquality, "LastTurnEguality"},
        {1, 2, true, row.LastTurnLosingSmall, "LastTurnLoosingSmall"},
        {0, 2, true, row.LastTurnLosingBig, "LastTurnLoosingBig"},
        {0, 5, true, row.LastTurnLosingBig, "LastTurnLoosingBig, far behind"},
        {1, 0, false, row.TurnWinning, "TurnWinning"},
        {4, 0, false, row.TurnWinning, "TurnWinning, far ahead"},
        {1, 1, false, row.TurnEquality, "TurnEguality"},
        {0, 0, false, row.TurnEquality, "TurnEguality at the start"},
        {0, 1, false, row.TurnLosingSmall, "TurnLoosingSmall"},
        {1, 3, false, row.TurnLosingBig, "TurnLoosingBig"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerScript::PourcentageFor(row, c.bot, c.player, c.last), c.expected) << c.field;
}

namespace {
using AccuracyScene = SeatScene;
}  // namespace

TEST_F(AccuracyScene, TheKindOfMatchPicksTheRow) {
    struct Case {
        bool league;
        int level;  // onboarding lasts up to level 2
        TypeGame expected;
    } cases[] = {
        {false, 1, TypeGame::OnBoarding}, {false, 2, TypeGame::OnBoarding}, {false, 3, TypeGame::Normal},
        {true, 1, TypeGame::League},      {true, 9, TypeGame::League},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(PlayerScript::TypeGameName(c.expected)) + " at level " + std::to_string(c.level));
        PlayerPrefs::SetInt("LM_CurrentLevel", c.level);
        Load();
        // The league flag outranks the level: level 1 would give OnBoarding in a normal match but
        // gives League here.
        gm->isLeague = c.league;
        RevealAndStart();
        for (auto* bot : bots) {
            EXPECT_EQ(bot->currentPourcentage.type, c.expected);
            EXPECT_EQ(bot->currentPourcentage.TurnEquality, DistinctRow(c.expected).TurnEquality);
        }
    }
}

TEST_F(AccuracyScene, ASecondRowOfOneKindIsReportedAndTheFirstWins) {
    Row second = DistinctRow(TypeGame::Normal);
    second.TurnEquality = 99;
    // Only the first bot gets the extra row, which is why exactly one error is expected. The
    // lambda refers to the local row, so Load has to run while this test is still active.
    customise = [&] { bots[0]->listPourcentage.push_back(second); };
    engine::LogCapture log;
    Load();
    EXPECT_EQ(log.Count("ERROR : already contain the Key : Normal"), 1);
    // Four rows of three kinds leave three entries, and the value 99 must not replace the first
    // Normal row.
    EXPECT_EQ(bots[0]->dicoPourcentage.size(), 3u);
    EXPECT_EQ(bots[0]->dicoPourcentage.at(TypeGame::Normal).TurnEquality, DistinctRow(TypeGame::Normal).TurnEquality);
    EXPECT_FALSE(log.Contains("already contain the Key : OnBoarding"));
}

// The director scores the player's answer before the bots decide, so the
// player's point of this very question already counts against them.
TEST_F(AccuracyScene, BotsDecideAgainstThePlayerScoreIncludingThisQuestion) {
    PlayerPrefs::SetInt("LM_CurrentLevel", 5);  // normal match
    const Row row = DistinctRow(TypeGame::Normal);
    struct Case {
        int turn;  // of 3
        int playerBefore, botBefore;
        bool playerRight;
        int expected;
        const char* field;
    } cases[] = {
        {0, 0, 0, true, row.TurnLosingSmall, "TurnLoosingSmall"},
        {0, 0, 0, false, row.TurnEquality, "TurnEguality"},
        {1, 1, 0, true, row.TurnLosingBig, "TurnLoosingBig"},
        {1, 0, 1, false, row.TurnWinning, "TurnWinning"},
        {2, 1, 2, true, row.LastTurnEquality, "LastTurnEguality"},
        {2, 2, 3, false, row.LastTurnWinning, "LastTurnWinning"},
        {2, 2, 2, true, row.LastTurnLosingSmall, "LastTurnLoosingSmall"},
        {2, 2, 1, true, row.LastTurnLosingBig, "LastTurnLoosingBig"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Load();
        RevealAndStart();
        // Turns count from 0, so index 2 of 3 is the last one and selects the LastTurn fields.
        gm->currentTurnIndex = c.turn;
        player->score = c.playerBefore;
        bots[0]->score = c.botBefore;
        bots[1]->score = c.botBefore;
        // Sets the player's result by hand before scoring. With 1 against a bot's 2 on the last
        // turn, a right answer makes it 2 against 2, so the bot uses LastTurnEquality and not
        // LastTurnWinning.
        player->currentState = c.playerRight ? State::validate : State::wrong;
        gm->AddScoreToPlayers(false);
        EXPECT_EQ(bots[0]->pourcentageGoodAnswer, c.expected);
        EXPECT_EQ(player->score, c.playerBefore + (c.playerRight ? 1 : 0));
    }
}

TEST_F(AccuracyScene, TheDrawIsRightWhenAtMostThePercentageOutOf101Values) {
    Load();
    RevealAndStart();
    PlayerScript& bot = *bots[0];
    auto rightAnswers = [&](int percent, int draws) {
        // All eight fields get the same percentage, so the scores cannot influence the draw.
        bot.currentPourcentage = {TypeGame::Normal, percent, percent, percent, percent,
                                  percent, percent, percent, percent};
        int right = 0;
        for (int i = 0; i < draws; ++i) {
            const bool r = bot.ChooseAnswer();
            EXPECT_EQ(bot.currentState, r ? State::validate : State::wrong);
            right += r ? 1 : 0;
        }
        return right;
    };
    // Values run from 0 to 100 and the limit is inclusive, so 100 percent cannot miss and the
    // count is exact.
    EXPECT_EQ(rightAnswers(100, 500), 500);
    // Zero percent still wins on the value 0, one in 101, so 10100 draws give about 100. The
    // spread is near 10, which makes the limits of 50 and 150 wide enough for chance.
    const int once = rightAnswers(0, 10100);  // about 100 expected
    EXPECT_GT(once, 50);
    EXPECT_LT(once, 150);
    const int half = rightAnswers(50, 10100);  // 51 values of 101: about 5100
    EXPECT_GT(half, 4800);
    EXPECT_LT(half, 5400);
}
