// The typed reply's speech bubble: opens, grows when right or shrinks when
// wrong after 0.75 s, turns green or red, closes 1.5 s later.
#include <gtest/gtest.h>

#include "seat_scene.h"

using namespace seats;

namespace {
using BubbleScene = SeatScene;
}  // namespace

TEST_F(BubbleScene, TheBubbleTimingAndColourFollowTheVerdict) {
    struct Case {
        bool right;
        float verdictScale;
        glm::vec4 colour;
    } cases[] = {{true, 1.2f, {0.1f, 0.7f, 0.2f, 1}}, {false, 0.8f, {0.8f, 0.1f, 0.1f, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.right ? "right" : "wrong");
        Load();
        PlayerScript& seat = *bots[0];
        seat.colorTypedRight = {0.1f, 0.7f, 0.2f, 1};  // the designer's colours
        seat.colorTypedWrong = {0.8f, 0.1f, 0.1f, 1};
        GameObject& bubble = *seat.bulleTyping;
        const glm::vec4 before = seat.TextTyping->color;
        seat.DisplayAnswerTyping("paris", c.right);
        EXPECT_EQ(seat.TextTyping->text, "paris");
        Run(0.1f);
        EXPECT_NEAR(ScaleOf(&bubble), 0.5f, 0.05f);
        Run(0.15f);  // 0.25 s: open
        EXPECT_FLOAT_EQ(ScaleOf(&bubble), 1.0f);
        Run(0.65f);  // 0.9 s: still waiting for the verdict
        EXPECT_FLOAT_EQ(ScaleOf(&bubble), 1.0f);
        EXPECT_EQ(seat.TextTyping->color, before);
        Run(0.3f);  // 1.2 s: verdict shown
        EXPECT_FLOAT_EQ(ScaleOf(&bubble), c.verdictScale);
        EXPECT_EQ(seat.TextTyping->color, c.colour);
        Run(1.4f);  // 2.6 s: the bubble is still up
        EXPECT_FLOAT_EQ(ScaleOf(&bubble), c.verdictScale);
        Run(0.3f);  // 2.9 s: closed
        EXPECT_FLOAT_EQ(ScaleOf(&bubble), 0.0f);
    }
}

TEST_F(BubbleScene, ASeatWithoutBubbleTextShowsNothing) {
    customise = [this] { bots[0]->TextTyping = nullptr; };
    Load();
    bots[0]->DisplayAnswerTyping("paris", true);
    Run(1.0f);
    EXPECT_EQ(ScaleOf(bots[0]->bulleTyping.get()), 0.0f);
}
