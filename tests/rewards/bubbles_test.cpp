/*
 * Drives a BubbleManager through simulated time and checks when bubbles appear, how they drift and
 * what a tap pays. Every test makes the ad service first, then the spawner, then starts the ad
 * network, and only then spawns, either through the timed cycle of StartSpawn() or by a direct
 * SpawnBubble(). Frame() and Seconds() move time on, Live() finds the bubbles in the engine, and
 * Balance() reads the coins back from the stored preferences.
 */
#include <cmath>
#include "economy/currency_manager.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "rewards/bubble_manager.h"
#include "rewards/bubble_script.h"
#include "rewards_fixture.h"

namespace {

// A manager with two spawn points 1000 units apart and one bubble template.
class BubblesTest : public RewardsFixture {
public:
    BubbleManager* bm = nullptr;
    engine::GameObject* bubbleTemplate = nullptr;

    void MakeSpawner(bool rewarded, float chance = 100.0f) {
        auto& e = engine::Engine::Get();
        auto& cm = e.CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
        (void)cm;
        auto& layer = e.CreateObject("Bubbles");
        bm = &layer.AddComponent<BubbleManager>();
        bm->chanceSpawn = chance;
        // Both ranges have equal ends, which takes the randomness out of the timing: an attempt
        // comes after 1 second and a crossing lasts 4. The waits in the tests are counted from
        // these numbers.
        bm->timeSpawn = {1.0f, 1.0f};
        bm->timeMoving = {4.0f, 4.0f};
        auto& left = e.CreateObject("Left", &layer);
        left.transform().localPosition = glm::vec3(-500.0f, 300.0f, 0.0f);
        auto& right = e.CreateObject("Right", &layer);
        right.transform().localPosition = glm::vec3(500.0f, 300.0f, 0.0f);
        bm->listSpawn = {engine::Ref<engine::GameObject>(left), engine::Ref<engine::GameObject>(right)};
        // The bubble is made as a template, which Live() does not count: the tests expect exactly
        // one result after one spawn and none once it is gone.
        auto& t = e.CreateTemplate(rewarded ? "RewardedBubble" : "CoinBubble");
        t.AddComponent<engine::Button>();
        auto& script = t.AddComponent<BubbleScript>();
        script.isRewarded = rewarded;
        // The two kinds pay different amounts, so the balance alone tells which payment was made.
        script.amount = rewarded ? 50 : 5;
        script.placementId = "Bubble";
        script.multiUse = true;
        bubbleTemplate = &t;
        bm->bubble = {engine::Ref<engine::GameObject>(t)};
    }
    // The true argument takes in inactive objects; the test of hidden bubbles needs it to find a
    // bubble that is not shown.
    std::vector<BubbleScript*> Live() { return engine::Engine::Get().FindObjectsOfType<BubbleScript>(true); }
    int Balance() const { return engine::PlayerPrefs::GetInt(CurrencyManager::CurrencyAmountKey, 0); }
};

TEST_F(BubblesTest, OneBubbleCrossesAtATimeAndTheCycleRestartsWhenItArrives) {
    MakeService();
    MakeSpawner(false);
    StartWithVideo();
    bm->StartSpawn();
    // Just past the 1 second spawn time. The bubble made at about 1 s is still crossing at 4.05 s,
    // has arrived by 5.15 s, and its successor, due about a second after the arrival, is there at
    // 6.2 s.
    Seconds(1.05f);
    ASSERT_EQ(Live().size(), 1u);
    const float startX = Live()[0]->transform().localPosition.x;
    // The spawn points lie at -500 and 500 and either may be picked, hence the absolute value; 450
    // leaves room for the first few frames of drift.
    EXPECT_GT(std::abs(startX), 450.0f) << "it starts at a spawn point";
    EXPECT_FALSE(bm->IsInvoking("SpawnBubble")) << "a crossing bubble stops the cycle";
    Seconds(3.0f);
    EXPECT_EQ(Live().size(), 1u) << "no attempt while it crosses, whatever timeSpawn says";
    Seconds(1.1f);
    EXPECT_TRUE(Live().empty()) << "it arrived on the other side";
    EXPECT_TRUE(bm->IsInvoking("SpawnBubble"));
    Seconds(1.05f);
    EXPECT_EQ(Live().size(), 1u);
    bm->StopSpawn();
    EXPECT_EQ(Live().size(), 1u) << "stopping leaves the crossing bubble";
}

// The match's end takes the crossing bubble away (it would cross the end
// screens) and no bubble comes after it, not even from a late arrival.
TEST_F(BubblesTest, TheMatchEndTakesTheCrossingBubbleAwayForGood) {
    MakeService();
    MakeSpawner(false);
    StartWithVideo();
    bm->StartSpawn();
    Seconds(1.05f);
    ASSERT_EQ(Live().size(), 1u);
    bm->EndSpawn();
    Frame();
    EXPECT_TRUE(Live().empty());
    // Both ways to a new bubble are tried, the cycle and a direct attempt. Ten seconds would be
    // enough for a 1 second wait and a whole crossing.
    bm->StartSpawn();
    bm->SpawnBubble();
    Seconds(10.0f);
    EXPECT_TRUE(Live().empty());
    EXPECT_FALSE(bm->IsInvoking("SpawnBubble"));
}

TEST_F(BubblesTest, ChanceDecidesEachAttempt) {
    MakeService();
    MakeSpawner(false, 0.0f);
    StartWithVideo();
    // With chanceSpawn 0 only a draw of 0 makes a bubble: about one in a hundred.
    int created = 0;
    // Each round removes its bubble and runs a frame, so that every attempt starts with no bubble
    // in the air.
    for (int i = 0; i < 1000; ++i) {
        bm->SpawnBubble();
        Frame();
        for (auto* b : Live()) {
            ++created;
            engine::Destroy(b->gameObject());
        }
        Frame();
    }
    // About 10 bubbles are expected from 1000 attempts. The wide limits, 3 to 29, allow for chance
    // but still catch a chance of 0 that never spawns or one that spawns often.
    EXPECT_GT(created, 2);
    EXPECT_LT(created, 30);
    bm->chanceSpawn = 99.0f;
    for (int i = 0; i < 50; ++i) {
        bm->SpawnBubble();
        Frame();
        ASSERT_EQ(Live().size(), 1u) << "99 and more: every attempt";
        engine::Destroy(Live()[0]->gameObject());
        Frame();
    }
}

TEST_F(BubblesTest, CoinBubblePaysOnceAtOnce) {
    MakeService();
    MakeSpawner(false);
    StartWithVideo();
    bm->SpawnBubble();
    Frame();
    ASSERT_EQ(Live().size(), 1u);
    BubbleScript* b = Live()[0];
    EXPECT_TRUE(b->gameObject().activeSelf());
    b->Tap();
    b->Tap();  // two taps in one frame
    // This wait is much shorter than the 4 second crossing, so an empty Live() means that the tap
    // removed the bubble and not that it arrived.
    Seconds(1.1f);
    // Two taps at 5 coins each would give 10 if the second one counted.
    EXPECT_EQ(Balance(), 5);
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(AdCalls("ShowRewardedAd"), 0) << "no video for a coin bubble";
}

TEST_F(BubblesTest, RewardedBubbleStopsWhileTheVideoPlaysAndPaysAfterIt) {
    MakeService();
    MakeSpawner(true);
    StartWithVideo();
    bm->SpawnBubble();
    Frame();
    ASSERT_EQ(Live().size(), 1u);
    BubbleScript* b = Live()[0];
    b->Tap();
    // The test plays the ad network's part: the tap asks for the video, and this call reports it
    // as being on screen.
    services.adMediation->FireDisplayed();
    const float x = b->transform().localPosition.x;
    Seconds(2.0f);
    // Exact equality is intended, as a paused drift must not move the bubble at all.
    EXPECT_EQ(b->transform().localPosition.x, x) << "its drift is paused";
    EXPECT_EQ(Balance(), 0);
    services.adMediation->FireRewardReceived();
    Seconds(1.1f);
    EXPECT_EQ(Balance(), 50);
    EXPECT_TRUE(Live().empty());
}

TEST_F(BubblesTest, RewardedBubbleClosedEarlyDriftsOnUnpaid) {
    MakeService();
    MakeSpawner(true);
    StartWithVideo();
    bm->SpawnBubble();
    Frame();
    BubbleScript* b = Live()[0];
    b->Tap();
    services.adMediation->FireDisplayed();
    Seconds(1.0f);
    const float x = b->transform().localPosition.x;
    // Hiding the video with no reward reported before it is what closing early looks like to the
    // game.
    services.adMediation->FireHidden();
    Seconds(0.5f);
    EXPECT_NE(b->transform().localPosition.x, x) << "drifting again";
    EXPECT_EQ(Balance(), 0);
}

TEST_F(BubblesTest, WithoutAVideoBubblesAreMadeHidden) {
    MakeService();
    MakeSpawner(false);
    Frame();
    // The network is started by hand instead of through StartWithVideo(), so that no video is
    // ready until the test sets the flag below.
    services.adMediation->FireStarted(engine::ConsentApplies::DoesNotApply);
    bm->SpawnBubble();
    Seconds(1.0f);
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_FALSE(Live()[0]->gameObject().activeSelf());
    services.adMediation->ready = true;
    Seconds(0.5f);
    // SpawnBubble() ran once and the cycle was never started, so this is the same bubble becoming
    // visible, not a new one.
    EXPECT_TRUE(Live()[0]->gameObject().activeSelf());
}

}  // namespace
