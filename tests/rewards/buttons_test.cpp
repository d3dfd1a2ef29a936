/*
 * Runs the rewarded buttons through their press, video and payment against a scripted ad service.
 * Most tests make the service and the currency, create the button with the objects it controls,
 * and start the ads with a video ready. They then either play the whole watched path or fire
 * single notifications to stop at a step in between. Results are read from the saved balance, the
 * active state of the linked objects, scheduled Restart calls and the log.
 */
#include "economy/currency_manager.h"
#include "platform/ui.h"
#include "rewards/collect_currency_reward.h"
#include "rewards/mystery_manager.h"
#include "rewards/rb_free_currency.h"
#include "rewards/rb_reward_multiplier.h"
#include "rewards/rb_unlock_dance.h"
#include "rewards/rewarded_notice.h"
#include "rewards/triple_currency_reward.h"
#include "rewards_fixture.h"

namespace {

class ButtonsTest : public RewardsFixture {
public:
    CurrencyManager* currency = nullptr;
    // `pending` is the amount won but not yet in the balance; it is what the end-panel buttons pay
    // from.
    void MakeCurrency(int pending) {
        auto& cm = engine::Engine::Get().CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
        cm.TMPCurrency = pending;
        currency = &cm;
    }
    // Press, show, reward and one frame: the whole watched path.
    void Watch(RewardedButton& b) {
        b.Press();
        services.adMediation->FireDisplayed();
        services.adMediation->FireRewardReceived();
        services.adMediation->FireHidden();
        Frame();
    }
    // Reads the stored value, so a payment counts here only once it has been saved.
    int Balance() const { return engine::PlayerPrefs::GetInt(CurrencyManager::CurrencyAmountKey, 0); }
};

TEST_F(ButtonsTest, SingleUseStaysHiddenAfterItsRewardMultiUseComesBack) {
    MakeService();
    auto& single = MakeButton("Single", false);
    auto& multi = MakeButton("Multi", true);
    StartWithVideo();
    Watch(single);
    Seconds(1.0f);
    EXPECT_FALSE(single.gameObject().activeSelf());
    EXPECT_TRUE(multi.gameObject().activeSelf());
    Watch(multi);
    Seconds(1.0f);
    EXPECT_TRUE(multi.gameObject().activeSelf()) << "shown again as soon as a video is ready";
}

TEST_F(ButtonsTest, ButtonInitialisedWithoutAServiceIsNeverRegistered) {
    // Made before the service, so its initialisation finds none. It is still marked as
    // initialised, and neither UpdateStatus nor switching it off and on makes up for the missed
    // registration.
    auto& b = MakeButton();
    Frame();
    EXPECT_TRUE(b.inited);
    MakeService();
    Frame();
    b.UpdateStatus();
    b.gameObject().SetActive(false);
    b.gameObject().SetActive(true);
    EXPECT_TRUE(MonetizationManager::rewardedButtons.empty());
    engine::LogCapture log;
    // With the instance gone, the press takes the branch that just logs. The button still counts
    // as used afterwards.
    MonetizationManager::Instance = nullptr;
    b.Press();
    EXPECT_TRUE(log.Contains("No Monetization Manager found"));
    EXPECT_TRUE(b.alreadyUse);
}

TEST_F(ButtonsTest, PressWithoutAVideoShowsTheNoticeWhereThePressWas) {
    MakeService();
    auto& holder = engine::Engine::Get().CreateObject("Notice");
    auto& notice = holder.AddComponent<RewardedNotice>();
    auto& pill = engine::Engine::Get().CreateObject("Pill", &holder);
    pill.SetActive(false);
    auto& b = MakeButton("Free");
    b.gameObject().AddComponent<engine::RectTransform>();
    // The screen reaches to x = 540, so a notice centred on this press would lie outside it. The
    // check below wants the notice's right edge, its centre plus half its width, at 540 or less.
    b.transform().localPosition = glm::vec3(900.0f, 300.0f, 0.0f);  // near the right edge
    StartWithVideo();
    ASSERT_FALSE(notice.shown());
    // Turned off after the start, so the button was set up with a video and loses it just before
    // the press.
    services.adMediation->ready = false;
    b.Press();
    EXPECT_TRUE(notice.shown());
    EXPECT_TRUE(pill.activeSelf());
    EXPECT_LE(holder.transform().localPosition.x + notice.size.x / 2, 540.0f) << "kept on the screen";
    Seconds(notice.showTime + 0.1f);
    EXPECT_FALSE(notice.shown());
}

TEST_F(ButtonsTest, FreeCurrencyShowsItsAmountAndPaysIt) {
    MakeService();
    MakeCurrency(0);
    auto& free = engine::Engine::Get().CreateObject("Free").AddComponent<RB_FreeCurrency>();
    auto& label = engine::Engine::Get().CreateObject("Label").AddComponent<engine::Text>();
    free.RewardAmountDisplayer = label;
    StartWithVideo();
    // The label is filled in once the ads have started, before any press, and must agree with the
    // 100 paid below.
    EXPECT_EQ(label.text, "+100");
    Watch(free);
    Seconds(0.6f);
    EXPECT_EQ(Balance(), 100);
}

TEST_F(ButtonsTest, TripleCollectsTheShownAmountOnceAndRestarts) {
    MakeService();
    MakeCurrency(0);  // a pending amount of 0 is offered the smallest amount
    auto& triple = engine::Engine::Get().CreateObject("Triple").AddComponent<TripleCurrencyReward>();
    auto& collect = engine::Engine::Get().CreateObject("Collect");
    auto& x3 = engine::Engine::Get().CreateObject("x3").AddComponent<engine::Text>();
    // The pending amount is 0, and three times 0 would pay nothing; a balance of 50 therefore
    // shows that the offered amount is paid.
    x3.text = "50";
    triple.ButtonCollect = collect;
    triple.textx3 = x3;
    StartWithVideo();
    triple.Press();
    EXPECT_FALSE(collect.activeSelf()) << "no plain collect while the video plays";
    // Fires the notifications one by one instead of using Watch, to look at the collect control
    // between the reward and the payment.
    services.adMediation->FireDisplayed();
    services.adMediation->FireRewardReceived();
    Frame();
    EXPECT_FALSE(collect.activeSelf());
    EXPECT_TRUE(triple.IsInvoking("Restart"));
    Seconds(1.1f);
    EXPECT_EQ(Balance(), 50);
    EXPECT_EQ(x3.text, "0") << "the offer's amount counts down with the pending texts";
    services.adMediation->FireRewardReceived();  // a stray second notification
    // Waits long enough for a second payment to arrive if the repeated reward had started one.
    Seconds(1.0f);
    EXPECT_EQ(Balance(), 50);
}

TEST_F(ButtonsTest, TripleClosedEarlyGivesTheCollectControlBack) {
    MakeService();
    MakeCurrency(20);
    auto& triple = engine::Engine::Get().CreateObject("Triple").AddComponent<TripleCurrencyReward>();
    auto& collect = engine::Engine::Get().CreateObject("Collect");
    triple.ButtonCollect = collect;
    StartWithVideo();
    triple.Press();
    services.adMediation->FireDisplayed();
    // No reward was fired, so the pending 20 stays unpaid, no restart is scheduled and the player
    // can use the plain collect again.
    services.adMediation->FireHidden();
    Frame();
    EXPECT_TRUE(collect.activeSelf());
    EXPECT_EQ(Balance(), 0);
    EXPECT_FALSE(triple.IsInvoking("Restart"));
}

TEST_F(ButtonsTest, GameOverVideoPaysThePendingAmountAndHidesRestart) {
    MakeService();
    MakeCurrency(15);
    auto& video = engine::Engine::Get().CreateObject("Video").AddComponent<CollectCurrencyReward>();
    auto& restart = engine::Engine::Get().CreateObject("Restart");
    video.buttonRestart = restart;
    StartWithVideo();
    Watch(video);
    EXPECT_FALSE(restart.activeSelf());
    EXPECT_TRUE(video.IsInvoking("Restart"));
    Seconds(1.1f);
    // The pending 15 is paid once, as it stands; this video does not triple it.
    EXPECT_EQ(Balance(), 15);
    EXPECT_FALSE(services.haptics->played.empty()) << "a medium haptic with the press";
}

TEST_F(ButtonsTest, UnlockDanceOpensTheGiftAndMultiplierOnlyLogs) {
    MakeService();
    auto& dance = engine::Engine::Get().CreateObject("Dance").AddComponent<RB_UnlockDance>();
    auto& multiplier = engine::Engine::Get().CreateObject("Multiplier").AddComponent<RB_RewardMultiplier>();
    StartWithVideo();
    engine::LogCapture log;
    Watch(dance);
    EXPECT_TRUE(log.Contains("BUTTON CLICKED"));
    EXPECT_TRUE(log.Contains("UNLOCKING MYSTERY GIFT"));
    // The fallback of -1 tells a missing key from a stored 0, so the check passes only if the
    // gift's index was really written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MysteryManager::LAST_GIFT_INDEX_COUNT, -1), 0);
    Seconds(0.6f);
    Watch(multiplier);
    EXPECT_TRUE(log.Contains("CODE YOUR OWN BEHAVIOUR HERE"));
}

}  // namespace
