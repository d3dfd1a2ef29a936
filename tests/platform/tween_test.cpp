// Eases, tween timing, loops, cancellation and completion on the simulated clock.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

using namespace engine;

TEST(Ease, StandardFormulasAtEndsAndInside) {
    struct Case {
        Ease ease;
        float atQuarter;
        float atHalf;
    };
    // The quarter point tells apart eases that agree at half, where Linear, InOutSine and
    // InOutQuad give 0.5. InBack dips below 0 and OutBack passes 1, so results must not be clamped
    // to that range.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InBack, -0.0641f, -0.0877f},
        {Ease::OutBack, 0.8174f, 1.0877f},
        {Ease::OutBounce, 0.4727f, 0.7656f},
        {Ease::OutSine, 0.3827f, 0.7071f},
        {Ease::InOutSine, 0.1464f, 0.5f},
        {Ease::InOutQuad, 0.125f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, 0.0f), 0.0f, 1e-5);
        EXPECT_NEAR(EvaluateEase(c.ease, 1.0f), 1.0f, 1e-5);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.atQuarter, 1e-3);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.atHalf, 1e-3);
    }
    // Left unset on purpose of the lookup: it is read just after EaseFromName has returned true.
    Ease e;
    EXPECT_TRUE(EaseFromName("easeOutBack", e));
    EXPECT_EQ(e, Ease::OutBack);
    EXPECT_FALSE(EaseFromName("wobble", e));
}

TEST(Ease, DesignerCurveFollowsKeysAndClamps) {
    // The middle key is higher than both ends, so values above 1 must survive. Outside the keys
    // the nearest end value holds. Halfway between 0 and 2 with flat tangents, the curve gives 1.
    AnimationCurve c({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 1);
    EXPECT_NEAR(c.Evaluate(0.25f), 1.0f, 1e-5) << "flat tangents meet halfway";
}

// GoogleTest builds a new fixture for each test, so no tween or clock state carries over. The
// engine owns obj, and the pointer must not be used after Destroy.
struct TweenTest : ::testing::Test {
    Engine engine;
    GameObject* obj = nullptr;
    void SetUp() override { obj = &engine.CreateObject("obj"); }
    // Steps the simulated clock without waiting, so 60 frames at the default step are one second.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

TEST_F(TweenTest, MovesWithDelayAndCompletesOnce) {
    int completed = 0;
    // Delay and motion take 1.5 seconds, or 90 frames: 30 of waiting, then 60 of moving.
    int id = Tweens::MoveLocal(*obj, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetOnComplete([&] { ++completed; });
    EXPECT_GT(id, 0);
    Frames(29);  // within the delay
    EXPECT_FLOAT_EQ(obj->transform().localPosition.x, 0.0f);
    Frames(1);
    Frames(30);
    // One frame moves the object by about 0.17, so the tolerance allows for a shift of one frame
    // at the end of the delay.
    EXPECT_NEAR(obj->transform().localPosition.x, 5.0f, 0.2f);
    Frames(30);
    EXPECT_FLOAT_EQ(obj->transform().localPosition.x, 10.0f);
    EXPECT_EQ(completed, 1);
    Frames(60);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tweens::IsTweening(id));
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Tweens::MoveLocalX(*obj, 10.0f, 0.5f).SetDelay(0.5f);
    Frames(10);
    obj->transform().localPosition.x = 8.0f;  // moved meanwhile
    // 35 frames in all put the tween 5 frames past its delay, a sixth of the way from 8 to 10. A
    // start value read at creation would be 0 and leave x far below 8.
    Frames(25);
    float x = obj->transform().localPosition.x;
    EXPECT_GT(x, 8.0f);
    EXPECT_LT(x, 10.0f);
}

TEST_F(TweenTest, CountedPingPongReturnsToStartAndEndlessNeverCompletes) {
    int done = 0;
    // One ping-pong is a trip there and back, so the 0.1 second duration is one leg and completion
    // comes after 0.2 seconds.
    Tweens::Scale(*obj, glm::vec3(1.2f), 0.1f).SetLoopPingPong(1).SetOnComplete([&] { ++done; });
    Frames(6);  // 0.1 s: at the far end
    EXPECT_NEAR(obj->transform().localScale.x, 1.2f, 0.01f);
    Frames(6);
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 1.0f);
    EXPECT_EQ(done, 1);

    // Five round trips of 0.02 s legs take 0.2 s in all, even with longer frames.
    GameObject& img = engine.CreateObject("img");
    int legsDone = 0;
    // A leg lasts 1.2 frames, so time left over in a frame has to carry into the next leg. Ten
    // legs then end at frame 12, while dropping the rest would stretch them to 20.
    Tweens::MoveLocalX(img, -10.0f, 0.02f).SetLoopPingPong(5).SetOnComplete([&] { ++legsDone; });
    Frames(11);  // 0.183 s
    EXPECT_EQ(legsDone, 0);
    Frames(2);
    EXPECT_EQ(legsDone, 1);
    EXPECT_FLOAT_EQ(img.transform().localPosition.x, 0.0f);

    GameObject& pulse = engine.CreateObject("pulse");
    int id = Tweens::Scale(pulse, glm::vec3(1.1f), 0.5f).SetLoopPingPong().SetOnComplete([&] { ++done; });
    // Ten seconds are ten round trips. The count stays at 1, which came from the first tween.
    Frames(600);
    EXPECT_TRUE(Tweens::IsTweening(id));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, CancelBeforeStartingANewOneLeavesOnlyTheNewOne) {
    int firstDone = 0, secondDone = 0;
    int id = Tweens::Scale(*obj, glm::vec3(0.0f), 0.2f).SetOnComplete([&] { ++firstDone; });
    Frames(3);
    Tweens::Cancel(id);
    id = Tweens::Scale(*obj, glm::vec3(2.0f), 0.2f).SetOnComplete([&] { ++secondDone; });
    // Half a second is enough for both tweens to end, so a first one that was still running would
    // show in firstDone.
    Frames(30);
    EXPECT_EQ(firstDone, 0) << "a cancelled tween never completes";
    EXPECT_EQ(secondDone, 1);
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 2.0f);
    Tweens::Cancel(-1);  // an unset id is harmless
    Tweens::Cancel(id);  // so is a finished one
}

TEST_F(TweenTest, ScaledTweensFreezeAtTimeScaleZeroWhileUnscaledGoOn) {
    GameObject& panel = engine.CreateObject("panel");
    // The alpha tween acts on this component, so it is added before the tween is made.
    auto& group = panel.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    Tweens::Alpha(panel, 1.0f, 0.5f).SetIgnoreTimeScale();
    Tweens::MoveLocalX(*obj, 10.0f, 0.5f);
    engine.clock().timeScale = 0.0f;
    Frames(60);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_FLOAT_EQ(obj->transform().localPosition.x, 0.0f);
    engine.clock().timeScale = 1.0f;
    // Exactly the tween's full length. It ends on target just if the frozen second neither counted
    // nor left a jump.
    Frames(30);
    EXPECT_FLOAT_EQ(obj->transform().localPosition.x, 10.0f);
}

TEST_F(TweenTest, ValueTweenReportsValuesAndChainsFromCompletion) {
    std::vector<float> seen;
    int second = 0;
    // The second tween is created from within the first one's completion, on the same object, so
    // the engine has to accept new tweens while it is updating.
    Tweens::Value(*obj, 10.0f, 0.0f, 0.1f, [&](float v) { seen.push_back(v); }).SetOnComplete([&] {
        Tweens::Value(*obj, 0.0f, 1.0f, 0.05f, [&](float) {}).SetOnComplete([&] { ++second; });
    });
    Frames(20);
    ASSERT_FALSE(seen.empty());
    // The first report comes after a step of time, so the start value 10 itself is not sent.
    EXPECT_LT(seen.front(), 10.0f);
    EXPECT_FLOAT_EQ(seen.back(), 0.0f);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]);
    EXPECT_EQ(second, 1);
}

TEST_F(TweenTest, PauseResumeAndCancelAllOfAnObject) {
    Tweens::MoveLocalX(*obj, 10.0f, 1.0f);
    Tweens::ScaleX(*obj, 3.0f, 1.0f);
    Frames(30);
    float x = obj->transform().localPosition.x;
    // Pausing by object stops its tweens without their ids, and the position must hold for the
    // next half second.
    Tweens::Pause(*obj);
    Frames(30);
    EXPECT_FLOAT_EQ(obj->transform().localPosition.x, x);
    Tweens::Resume(*obj);
    Frames(10);
    EXPECT_GT(obj->transform().localPosition.x, x);
    Tweens::CancelAll(*obj);
    EXPECT_FALSE(Tweens::IsTweening(*obj));
}

TEST_F(TweenTest, TweenDiesWithItsObject) {
    bool called = false;
    Tweens::Value(*obj, 0, 1, 1.0f, [&](float) {}).SetOnComplete([&] { called = true; });
    // Destroyed before the first frame. Two seconds then pass, twice the tween's length, so a
    // surviving tween would have completed.
    Destroy(*obj);
    Frames(120);
    EXPECT_FALSE(called);
    // The tween must be gone from the engine's list, not merely silenced.
    EXPECT_EQ(engine.tweens().count(), 0u);
}

TEST_F(TweenTest, ShakeFadesBackToItsRestPosition) {
    // A rest position away from zero shows that the shake adds to it and returns to it, not to the
    // origin.
    obj->transform().localPosition = {5, 5, 0};
    float maxOff = 0.0f;
    Tweens::ShakePosition(*obj, 0.3f, 10.0f, 30, 90.0f, true);
    // 18 frames cover the 0.3 seconds. Sampling each one catches the largest offset, which may not
    // exceed the strength of 10.
    for (int i = 0; i < 18; ++i) {
        Frames(1);
        maxOff = std::max(maxOff, glm::length(obj->transform().localPosition - glm::vec3(5, 5, 0)));
    }
    EXPECT_GT(maxOff, 1.0f);
    EXPECT_LE(maxOff, 10.0f + 1e-3f);
    Frames(5);
    // Compared exactly, so the rest position must be written back and not just approached.
    EXPECT_EQ(obj->transform().localPosition, glm::vec3(5, 5, 0));
}

TEST_F(TweenTest, RotationTakesTheShortWay) {
    obj->transform().SetLocalEulerAngles({0, 350, 0});
    Tweens::RotateLocal(*obj, {0, 10, 0}, 1.0f);
    Frames(30);
    float y = obj->transform().localEulerAngles().y;
    // From 350 to 10 the short way is 20 degrees through 0, so halfway reads as just under 360 or
    // just above 0. The long way would be near 180.
    EXPECT_TRUE(y > 355.0f || y < 5.0f) << y;
}
