// A question's outcome on a seat: score, pending currency, podium screen,
// emotes and the progress grid's flying marker; the end of the match.
#include <gtest/gtest.h>

#include <string>

#include "seat_scene.h"

using namespace seats;
using engine::HapticType;
using engine::PlayerPrefs;

namespace {

// Drives seats of a loaded match through turn states, a win and a rank-up, and checks the score,
// currency, screens, emotes, markers and haptics that follow. Ready loads the scene, dresses the
// player and starts the match, so tests that call it in a loop give each case fresh seats. Time
// moves only through Run and Step: a check right after a call sees its immediate effect, and one
// after a run sees the animation at that moment.
struct OutcomeScene : SeatScene {
    void Ready() {
        Load();
        DressPlayer();
        RevealAndStart();
    }
    glm::vec4 ScreenColor(PlayerScript& seat) {
        return seat.Buzzer->currentScreen->listSpriteInfo[0]->GetColor();
    }
    // Counts over all seats since the list was last cleared, so a test clears the list first to
    // isolate one action.
    int Count(HapticType type) const {
        return static_cast<int>(std::count(services.haptics->played.begin(), services.haptics->played.end(), type));
    }
};

}  // namespace

TEST_F(OutcomeScene, ARightAnswerScoresAndOnlyThePlayerEarnsCurrency) {
    struct Case {
        bool onPlayer;
        State state;
        int score, pending;
        const char* what;
    } cases[] = {
        {true, State::validate, 1, 10, "player right"},
        {true, State::wrong, 0, 0, "player wrong"},
        {false, State::validate, 1, 0, "bot right"},
        {false, State::wrong, 0, 0, "bot wrong"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloading for each case resets score and pending currency. Without it the 10 earned in
        // the first case would still be pending in the second, which expects 0.
        Ready();
        PlayerScript& seat = c.onPlayer ? *player : *bots[0];
        seat.SetTurn(0, c.state);
        EXPECT_EQ(seat.score, c.score);
        EXPECT_EQ(seat.scoreText->text, std::to_string(c.score));
        EXPECT_EQ(currency->TMPCurrency, c.pending);
        EXPECT_EQ(seat.listElement[0]->currentState, c.state);
    }
}

TEST_F(OutcomeScene, TheScoreLabelPopsOnceAndComesBack) {
    Ready();
    player->SetTurn(0, State::validate);
    Run(0.1f);
    // The label is near its peak of 1.2 after 0.1 s and must be back at exactly 1 by 0.25 s.
    EXPECT_NEAR(ScaleOf(&player->scoreText->gameObject()), 1.2f, 0.01f);
    Run(0.15f);
    EXPECT_FLOAT_EQ(ScaleOf(&player->scoreText->gameObject()), 1.0f);
}

TEST_F(OutcomeScene, TheScreenOfABuzzedSeatTakesTheVerdictColour) {
    Ready();
    PupitreScript& podium = *player->Buzzer;
    const ScriptScreen& screen = *podium.currentScreen;
    podium.ActivateBuzzer();
    bots[0]->Buzzer->ActivateBuzzer();
    // The screens light up a moment after the press, so the press colour can only be checked once
    // some time has passed.
    Run(0.1f);
    EXPECT_EQ(ScreenColor(*player), screen.colorPress);
    player->SetTurn(0, State::validate);
    bots[0]->SetTurn(0, State::wrong);
    EXPECT_EQ(ScreenColor(*player), screen.colorRight);
    EXPECT_EQ(ScreenColor(*bots[0]), screen.colorWrong);
    // A seat that never buzzed keeps a dark screen.
    bots[1]->SetTurn(0, State::validate);
    EXPECT_FALSE(bots[1]->Buzzer->currentScreen->listSpriteInfo[0]->gameObject().activeSelf());
}

TEST_F(OutcomeScene, EmotesFollowTheOutcomeAtTheDesignedChance) {
    struct Case {
        // The chance is a percentage: 100 makes the emote certain and 0 rules it out. The last
        // case shows that the normal state gives no emote even at 100.
        float chance;
        State state;
        const char* emote;
        int expected;
    } cases[] = {
        {100.0f, State::validate, "Happy", 1},
        {100.0f, State::wrong, "Unhappy", 1},
        {0.0f, State::validate, "Happy", 0},
        {100.0f, State::normal, "Happy", 0},
    };
    for (const auto& c : cases) {
        Ready();
        bots[0]->chanceEmote = c.chance;
        bots[0]->SetTurn(0, c.state);
        Step();
        int found = 0;
        // Emotes appear as root objects, so the search covers the roots by name and skips those
        // already being destroyed.
        for (auto& root : engine.roots())
            if (root->name == c.emote && !root->IsDestroying()) {
                ++found;
                EXPECT_EQ(root->transform().position(), bots[0]->posEmot->transform().position());
                // The emote takes only its position from the spot on the seat; its rotation stays
                // the identity.
                EXPECT_EQ(root->transform().rotation(), glm::quat(1, 0, 0, 0));
            }
        EXPECT_EQ(found, c.expected) << c.emote << " at " << c.chance;
    }
}

TEST_F(OutcomeScene, TheVerdictMarkerReplacesTheCurrentOneAndFliesIntoTheCell) {
    Ready();
    // Drops the haptics played while the match was starting, so the count below covers just the
    // two markings.
    services.haptics->played.clear();
    // The match start marks question 0 as current on the player and the first bot.
    player->SetTurn(0, State::current);
    bots[0]->SetTurn(0, State::current);
    Run(0.2f);
    ElementGrid& cell = *player->listElement[0];
    GameObject* current = cell.Marker(State::current);
    GameObject* wrong = cell.Marker(State::wrong);
    EXPECT_FLOAT_EQ(ScaleOf(current), 1.0f);
    EXPECT_EQ(Count(HapticType::LightImpact), 2);  // one per marked seat

    services.haptics->played.clear();
    player->SetTurn(0, State::wrong);
    // The old marker disappears in the same call, before any frame runs, while the new one starts
    // at the answer spot at scale 13.
    EXPECT_EQ(ScaleOf(current), 0.0f);
    EXPECT_EQ(wrong->transform().position(), player->posInfoAnswer->transform().position());
    EXPECT_EQ(ScaleOf(wrong), 13.0f);
    Run(0.2f + kFrame);
    // The marker shrinks to 60 % of its starting scale, 13 x 0.6 = 7.8, within 0.2 s. The extra
    // frame leaves room for the end of the tween and its haptic.
    EXPECT_NEAR(ScaleOf(wrong), 7.8f, 0.01f);
    EXPECT_EQ(Count(HapticType::MediumImpact), 1);
    Run(0.7f);
    EXPECT_NEAR(ScaleOf(wrong), 7.8f, 0.01f);  // still waiting at the answer spot
    // About 1.5 s after the verdict the marker has landed: scale 1 and a local position of zero
    // put it in its cell.
    Run(0.6f);
    EXPECT_FLOAT_EQ(ScaleOf(wrong), 1.0f);
    EXPECT_NEAR(glm::length(wrong->transform().localPosition), 0.0f, 1e-4f);
    EXPECT_EQ(cell.currentState, State::wrong);
    // The seat goes back to normal between questions; its grid keeps the mark.
    player->SetStateToNormal();
    EXPECT_EQ(player->currentState, State::normal);
    EXPECT_EQ(cell.currentState, State::wrong);
}

TEST_F(OutcomeScene, TheWinnerLetsGoOfTheBuzzerAndItsPodiumSinks) {
    Ready();
    Run(0.3f);
    PlayerScript& winner = *bots[0];
    // Taken before the win because the podium then moves; the check below measures the drop of 6
    // units from here.
    const glm::vec3 podiumAt = winner.Buzzer->transform().position();
    winner.WinGame();
    EXPECT_TRUE(winner.anim->GetBool("WinGame"));
    EXPECT_FALSE(winner.ikM->ikActive);
    Run(0.25f);
    // The value is about half way down at 0.25 s and must reach 0 by 0.55 s, together with the
    // left hand's IK weight.
    EXPECT_NEAR(winner.ikM->currentHeight, 0.5f, 0.05f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(winner.ikM->currentHeight, 0.0f);
    EXPECT_EQ(winner.anim->GetIKPositionWeight(engine::AvatarIKGoal::LeftHand), 0.0f);
    EXPECT_NEAR(winner.Buzzer->transform().position().y, podiumAt.y - 6.0f, 1e-4f);
    EXPECT_EQ(ScaleOf(winner.InfoPlayer.get()), 0.0f);
}

TEST_F(OutcomeScene, ARankUpIsStoredWhileTheLabelsKeepTheMatchStartRank) {
    // Stored before loading so that the seat starts the match at rank 3. The increment then moves
    // the field and the stored value to 4 but leaves both labels alone.
    PlayerPrefs::SetInt("Rank", 3);
    Load();
    player->IncrementRank(1);
    EXPECT_EQ(player->rankPlayer, 4);
    EXPECT_EQ(PlayerPrefs::GetInt("Rank"), 4);
    EXPECT_EQ(player->rankText->text, "3");
    EXPECT_EQ(player->rankTextUI->text, "3");
}
