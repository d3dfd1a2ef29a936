// The bots' reaction timers: every answer re-draws the delay of each bot
// still thinking, never of a bot already pressing, and a pending press
// counts when it comes.
#include <gtest/gtest.h>

#include "seat_scene.h"
#include "services/sound_manager.h"

using namespace seats;

namespace {

struct ReactionScene : SeatScene {
    // A question on screen: nobody has answered yet.
    void AskQuestion() {
        Load();
        RevealAndStart();
        gm->countPlayerDontAnswer = 3;
    }
    int Unanswered() const { return gm->countPlayerDontAnswer; }
};

}  // namespace

TEST_F(ReactionScene, AnAnswerRedrawsTheRemainingDelayShorterOrLonger) {
    struct Case {
        float reaction, answerAt, redraw, pressAt;
        const char* what;
    } cases[] = {
        {3.0f, 1.0f, 0.4f, 1.9f, "shorter: thinking ends 0.4 s after the answer, the press 0.5 s later"},
        {0.5f, 0.2f, 2.0f, 2.7f, "longer than what remained"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AskQuestion();
        for (auto* b : bots) b->reflectionAfterAnswerPlayer = {c.redraw, c.redraw};
        const float start = Now();
        bots[0]->Reflection(c.reaction);
        Run(c.answerAt);
        gm->PlayerReplyAnswer(true);
        EXPECT_EQ(Unanswered(), 2);
        Run(c.pressAt - c.answerAt - 2 * kFrame);
        EXPECT_EQ(Unanswered(), 2) << "at " << Now() - start;
        Run(3 * kFrame);
        EXPECT_EQ(Unanswered(), 1) << "at " << Now() - start;
    }
}

TEST_F(ReactionScene, ABotPressingIsNotRedrawnAndItsPressCounts) {
    AskQuestion();
    // Bot 1 stops thinking at 1.0 s and presses at 1.5 s; bot 2 thinks long.
    bots[0]->Reflection(1.0f);
    bots[1]->Reflection(100.0f);
    Run(1.2f);
    EXPECT_FALSE(bots[0]->isReflection);
    EXPECT_TRUE(bots[1]->isReflection);
    gm->PlayerReplyAnswer(false);  // bot 2 now ends thinking at 1.6 s

    Run(0.28f);  // 1.48 s
    EXPECT_EQ(Unanswered(), 2);
    Run(0.04f);  // 1.52 s: bot 1 pressed, which re-drew bot 2 to 1.9 s
    EXPECT_EQ(Unanswered(), 1);
    EXPECT_TRUE(bots[1]->isReflection);

    Run(0.8f);  // 2.32 s
    EXPECT_FALSE(bots[1]->isReflection);
    EXPECT_EQ(Unanswered(), 1);
    EXPECT_FALSE(gm->IsInvoking("DisplayGoodAnswer"));
    Run(0.1f);  // 2.42 s: bot 2 pressed at 2.4 s, the last answer
    EXPECT_EQ(Unanswered(), 0);
    EXPECT_TRUE(gm->IsInvoking("DisplayGoodAnswer"));
}

TEST_F(ReactionScene, ARedrawAskedOfAPressingBotDoesNotPressTwice) {
    AskQuestion();
    bots[0]->Reflection(1.0f);
    Run(1.2f);
    bots[0]->EndReflectionQuicker();
    Run(3.0f);
    EXPECT_EQ(Unanswered(), 2);
    EXPECT_FALSE(bots[0]->IsInvoking("EndReflection"));
    EXPECT_FALSE(bots[0]->IsInvoking("Reply"));
}

TEST_F(ReactionScene, EachPressPlaysTheBuzzAndAMediumHaptic) {
    AskQuestion();
    services.haptics->played.clear();
    bots[0]->Reflection(0.5f);
    Run(1.1f);  // pressed at 1.0 s; the screen lights at the bottom of the dip
    PupitreScript& podium = *bots[0]->Buzzer;
    EXPECT_TRUE(podium.currentScreen->listSpriteInfo[0]->gameObject().activeSelf());
    EXPECT_EQ(services.haptics->played, std::vector<engine::HapticType>{engine::HapticType::MediumImpact});
    EXPECT_FALSE(bots[1]->Buzzer->currentScreen->listSpriteInfo[0]->gameObject().activeSelf());
}

TEST_F(ReactionScene, EachSeatsPressSoundsItsOwnBuzzer) {
    SoundManager::Configure(engine::Json::parse(R"({"effects": {"buzzer_a": "a.wav", "buzzer_b": "b.wav"}})"), "/c");
    AskQuestion();
    bots[0]->buzzerSound = "buzzer_a";
    bots[1]->buzzerSound = "buzzer_b";
    services.sound->effects.clear();
    bots[1]->Reflection(0.2f);
    bots[0]->Reflection(0.6f);
    Run(1.5f);
    EXPECT_EQ(services.sound->EffectNames(), (std::vector<std::string>{"b.wav", "a.wav"}));
    SoundManager::Reset();
}
