/*
 * Follows rewarded videos from the network's start to the payment of a button, with a recording
 * double in place of the ad network. Tests play the network's part by firing its notifications and
 * the engine's part by running frames, then look at the recorded calls, the analytics events and
 * the buttons. Pressing a button asks for the video; notifications only note what happened, and
 * the next frame settles it as paid or closed. The button list and the stored counter live outside
 * the service, so they outlast it.
 */
#include "rewards_fixture.h"

namespace {

using engine::ConsentApplies;

TEST_F(RewardsFixture, StartsTheNetworkLoadsAndRefreshesButtonsEveryHalfSecond) {
    MakeService();
    auto& button = MakeButton();
    Frame();
    auto& calls = services.adMediation->calls;
    auto key = std::find(calls.begin(), calls.end(), "SetSdkKey(" + std::string(86, 'k') + ")");
    auto init = std::find(calls.begin(), calls.end(), "Initialize()");
    ASSERT_NE(init, calls.end());
    // If the key was never given, key is end(), which is not below init, so this fails then as
    // well.
    EXPECT_LT(key, init) << "the key is given before the start";
    EXPECT_EQ(AdCalls("LoadRewardedAd"), 0);  // not before the network has started
    services.adMediation->FireStarted(ConsentApplies::DoesNotApply);
    EXPECT_EQ(AdCalls("SetRewardedListener()"), 1);
    EXPECT_EQ(AdCalls("LoadRewardedAd(unit-1)"), 1);
    EXPECT_FALSE(button.gameObject().activeSelf()) << "no video yet";

    services.adMediation->ready = true;
    // 0.4 s stays below the refresh period and the following 0.15 s crosses it, so the ready video
    // is noticed by the refresh and not at once.
    Seconds(0.4f);
    EXPECT_FALSE(button.gameObject().activeSelf());
    Seconds(0.15f);
    EXPECT_TRUE(button.gameObject().activeSelf()) << "the half-second refresh found the video";
    services.adMediation->ready = false;
    Seconds(0.5f);
    EXPECT_FALSE(button.gameObject().activeSelf());
}

TEST_F(RewardsFixture, EachFailedLoadRetriesOnceThreeSecondsLater) {
    MakeService();
    StartWithVideo();
    // Counts from here, because the start has already made a load of its own.
    const int before = AdCalls("LoadRewardedAd");
    services.adMediation->FireLoadFailed(204);
    services.adMediation->FireLoadFailed(204);
    Seconds(2.9f);
    EXPECT_EQ(AdCalls("LoadRewardedAd"), before);
    // Together 3.1 s since the failures, so both retries are due.
    Seconds(0.2f);
    EXPECT_EQ(AdCalls("LoadRewardedAd"), before + 2) << "one retry per failure, none cancelled";
    // The double answers no load by itself, so without another failure there is nothing more to
    // retry.
    Seconds(5.0f);
    EXPECT_EQ(AdCalls("LoadRewardedAd"), before + 2);
}

TEST_F(RewardsFixture, WatchedVideoPaysTheButtonAtTheNextFrame) {
    MakeService();
    auto& button = MakeButton("Triple");
    StartWithVideo();
    ASSERT_TRUE(button.gameObject().activeSelf());

    button.Press();
    // From here to the show call everything is the work of the press itself: the button hides, the
    // counter rises and the events go out before the network has reported anything.
    EXPECT_FALSE(button.gameObject().activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MM_rewardedTotalCount"), 1);
    EXPECT_EQ(Events("DesignEvent(Rewarded:Displayed:Triple)"), 1);
    EXPECT_EQ(Events("AdEvent(Show, RewardedVideo, QuizStudioAds, unit-1)"), 1);
    EXPECT_EQ(AdCalls("ShowRewardedAd(unit-1)"), 1);

    services.adMediation->FireDisplayed();
    EXPECT_TRUE(lock->activeSelf());
    engine::LogCapture log;
    // The notification lowers the lock at once, but the payment waits for the frame.
    services.adMediation->FireRewardReceived();
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_EQ(button.collected, 0) << "paid at the next frame, not inside the notification";
    Frame();
    EXPECT_EQ(button.collected, 1);
    EXPECT_TRUE(log.Contains("888888 ABOUT TO COLLECT"));
    EXPECT_EQ(Events("DesignEvent(Rewarded:Watched:Triple)"), 1);
    EXPECT_EQ(Events("AdEvent(RewardReceived, RewardedVideo, QuizStudioAds, unit-1)"), 1);
    services.adMediation->FireHidden();
    // Long enough for two button refreshes, with a video still ready, so a second payment or a
    // returning button would show.
    Seconds(1.0f);
    EXPECT_EQ(button.collected, 1);
    EXPECT_FALSE(button.gameObject().activeSelf()) << "a single-use button stays hidden after its reward";
}

TEST_F(RewardsFixture, EarlyCloseLowersTheLockAndTellsTheButton) {
    MakeService();
    auto& button = MakeButton("Replay");
    StartWithVideo();
    button.Press();
    services.adMediation->FireDisplayed();
    ASSERT_TRUE(lock->activeSelf());
    services.adMediation->FireHidden();  // closed before the end: no reward notification
    EXPECT_FALSE(lock->activeSelf());
    Frame();
    EXPECT_EQ(button.collected, 0);
    EXPECT_EQ(button.closed, 1);
    // Closing early clears the mark that keeps a single-use button hidden, so the next refresh may
    // show it again.
    EXPECT_FALSE(button.alreadyUse);
    EXPECT_EQ(Events("DesignEvent(Rewarded:Closed:Replay)"), 1);
    // One load came from the start, the other from the hidden notification.
    EXPECT_EQ(AdCalls("LoadRewardedAd"), 2) << "the next video is loaded at once";
    Seconds(0.5f);
    EXPECT_TRUE(button.gameObject().activeSelf()) << "a closed single-use button may be offered again";
}

// Whatever order the network sends its notifications in, one shown video
// pays once, or not at all when it was not watched.
TEST_F(RewardsFixture, OneVideoPaysExactlyOnceWhateverTheOrder) {
    struct Case {
        const char* name;
        std::vector<char> notifications;  // r: reward, h: hidden, f: frame
        int paid, closed;
    };
    // The frame is what decides. A reward that arrives in the same frame as the hidden
    // notification still counts, whatever their order; once a frame has settled the video as
    // closed, a late reward is ignored. Repeated rewards and repeated hidden notifications change
    // nothing.
    const std::vector<Case> cases = {
        {"reward then hidden", {'r', 'h', 'f'}, 1, 0},
        {"hidden then reward in the same frame", {'h', 'r', 'f'}, 1, 0},
        {"reward twice", {'r', 'r', 'f', 'r', 'f', 'h', 'f'}, 1, 0},
        {"reward, a frame, hidden", {'r', 'f', 'h', 'f'}, 1, 0},
        {"hidden twice", {'h', 'f', 'h', 'f'}, 0, 1},
        {"hidden, a frame, late reward", {'h', 'f', 'r', 'f'}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine and doubles, so objects and recorded calls start from
        // nothing.
        engine::Engine local;
        services = engine::Services::UseRecordingDoubles();
        // The list is static and could still hold buttons of the case before.
        MonetizationManager::rewardedButtons.clear();
        MakeService();
        auto& button = MakeButton("Bubble", true);
        StartWithVideo();
        button.Press();
        services.adMediation->FireDisplayed();
        for (char n : c.notifications) {
            if (n == 'r') services.adMediation->FireRewardReceived();
            if (n == 'h') services.adMediation->FireHidden();
            if (n == 'f') Frame();
        }
        // Time for a second payment or a second closing to show itself, should there be one.
        Seconds(1.0f);
        EXPECT_EQ(button.collected, c.paid);
        EXPECT_EQ(button.closed, c.closed);
        // The watched event goes with the payment, so it is counted against the same number.
        EXPECT_EQ(Events("DesignEvent(Rewarded:Watched:Bubble)"), c.paid);
    }
}

TEST_F(RewardsFixture, RewardWithoutAShownVideoPaysNothing) {
    MakeService();
    auto& button = MakeButton();
    StartWithVideo();
    // No button was pressed, so no video is waiting for a reward and the notification has nothing
    // to pay.
    services.adMediation->FireRewardReceived();
    Seconds(0.2f);
    EXPECT_EQ(button.collected, 0);
    EXPECT_EQ(Events("DesignEvent(Rewarded:Watched:"), 0);
}

TEST_F(RewardsFixture, PressWithoutAVideoCountsNothingAndHidesEveryButton) {
    MakeService();
    auto& a = MakeButton("A");
    auto& b = MakeButton("B");
    StartWithVideo();
    ASSERT_TRUE(b.gameObject().activeSelf());
    // The video disappears between two refreshes while the buttons are still visible, so the press
    // has to ask for readiness itself.
    services.adMediation->ready = false;
    engine::LogCapture log;
    a.Press();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No rewarded loaded to display"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MM_rewardedTotalCount"), 0);
    EXPECT_EQ(AdCalls("ShowRewardedAd"), 0);
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_FALSE(b.gameObject().activeSelf());
    // The press marks the button as used although no video was shown. That is why b returns at the
    // next refresh and a does not.
    EXPECT_TRUE(a.alreadyUse);
    services.adMediation->ready = true;
    Seconds(0.5f);
    EXPECT_TRUE(b.gameObject().activeSelf());
    EXPECT_FALSE(a.gameObject().activeSelf()) << "the single-use button pressed stays used";
}

TEST_F(RewardsFixture, SecondQuickPressTakesTheRewardAndThePlacement) {
    MakeService();
    auto& first = MakeButton("First");
    auto& second = MakeButton("Second");
    StartWithVideo();
    first.Press();
    // The press shows no second video and does not count, but it takes over the one on screen:
    // reward and placement name now belong to this button.
    second.Press();  // the first video is already on screen
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MM_rewardedTotalCount"), 1) << "one video shown, two presses";
    EXPECT_EQ(AdCalls("ShowRewardedAd"), 1);
    services.adMediation->FireDisplayed();
    services.adMediation->FireRewardReceived();
    Frame();
    EXPECT_EQ(first.collected, 0);
    EXPECT_EQ(second.collected, 1);
    EXPECT_EQ(Events("DesignEvent(Rewarded:Watched:Second)"), 1);
}

TEST_F(RewardsFixture, CounterGrowsPerVideoShownAndSurvivesTheService) {
    MakeService();
    auto& button = MakeButton("Multi", true);
    StartWithVideo();
    for (int i = 0; i < 3; ++i) {
        button.Press();
        services.adMediation->FireDisplayed();
        services.adMediation->FireRewardReceived();
        services.adMediation->FireHidden();
        // Longer than the half-second refresh, which is what brings the button back.
        Seconds(0.6f);
        ASSERT_TRUE(button.gameObject().activeSelf()) << "multi-use buttons come back";
    }
    EXPECT_EQ(button.collected, 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MM_rewardedTotalCount"), 3);
    // The new service made below has to take the count from PlayerPrefs, as after a restart.
    engine::Destroy(mm->gameObject());
    Frame();
    MakeService();
    Frame();
    EXPECT_EQ(mm->rewardedTotalCount, 3);
}

TEST_F(RewardsFixture, DestroyedButtonGetsNothingButTheWatchIsReported) {
    MakeService();
    auto& button = MakeButton("Gone");
    StartWithVideo();
    button.Press();
    // The button goes while its video is still pending, so the service must not pay through it,
    // yet it still has to report the placement.
    engine::Destroy(button.gameObject());
    Frame();
    EXPECT_TRUE(MonetizationManager::rewardedButtons.empty()) << "a destroyed button leaves the list";
    services.adMediation->FireDisplayed();
    services.adMediation->FireRewardReceived();
    Frame();
    EXPECT_EQ(Events("DesignEvent(Rewarded:Watched:Gone)"), 1);
    EXPECT_FALSE(lock->activeSelf());
}

TEST_F(RewardsFixture, DisabledMonetisationOnlyAsksReadiness) {
    MakeService(false);
    auto& button = MakeButton();
    Seconds(2.0f);
    EXPECT_TRUE(button.inited);
    EXPECT_FALSE(button.gameObject().activeSelf());
    // rfind with position 0 tests whether the call starts with this text, so any other kind of
    // call fails here.
    for (auto& call : services.adMediation->calls) EXPECT_EQ(call.rfind("IsRewardedAdReady", 0), 0u) << call;
}

TEST_F(RewardsFixture, TestModeLoadsNothingAndTheRefreshChangesNoButton) {
    MakeService(true, true);
    engine::LogCapture log;
    auto& button = MakeButton();
    Frame();
    EXPECT_TRUE(log.Contains("Ad Test Mode enabled"));
    services.adMediation->FireStarted(ConsentApplies::DoesNotApply);
    EXPECT_EQ(AdCalls("LoadRewardedAd"), 0);
    services.adMediation->ready = true;
    // Hidden by hand with a video ready. Four refresh periods later it is still hidden, so the
    // refresh leaves buttons alone in this mode.
    button.gameObject().SetActive(false);
    Seconds(2.0f);
    EXPECT_FALSE(button.gameObject().activeSelf());
}

TEST_F(RewardsFixture, EmptyAdUnitLogsAtEachLoad) {
    MakeService(true, false, "");
    // Created before the start, because the first load already logs the line.
    engine::LogCapture log;
    StartWithVideo();
    EXPECT_EQ(log.Count("Rewarded ad unit id is empty"), 1);
    // Leads to the retry three seconds later, which logs the line a second time.
    services.adMediation->FireLoadFailed(1);
    Seconds(3.1f);
    EXPECT_EQ(log.Count("Rewarded ad unit id is empty"), 2);
}

TEST_F(RewardsFixture, DisplayFailureLoadsAgainAndGivesTheButtonBack) {
    MakeService();
    auto& button = MakeButton("Fail");
    StartWithVideo();
    button.Press();
    services.adMediation->FireDisplayFailed(-23);
    // Loaded again straight away, not after the three seconds that follow a failed load.
    EXPECT_EQ(AdCalls("LoadRewardedAd"), 2);
    Frame();
    EXPECT_EQ(button.collected, 0);
    EXPECT_FALSE(button.alreadyUse);
    EXPECT_EQ(Events("DesignEvent(Rewarded:Closed:"), 0) << "nothing beyond the displayed event";
}

TEST_F(RewardsFixture, EditorValidationRunsTheRewardPathAtTheNextFrame) {
    MakeService();
    auto& button = MakeButton("Dev");
    StartWithVideo();
    button.Press();
    engine::LogCapture log;
    // Takes the place of the network's reward notification after a press, and like it leaves the
    // payment to the next frame.
    mm->Editor_ValidateRewarded();
    EXPECT_TRUE(log.Contains("Auto validate Rewarded video in editor"));
    EXPECT_EQ(button.collected, 0);
    Frame();
    EXPECT_EQ(button.collected, 1);
}

TEST_F(RewardsFixture, SecondServiceFromAReloadDestroysItself) {
    auto& first = MakeService();
    Frame();
    // Here engine is the fixture's member, while before :: the same name finds the namespace. The
    // new component is gone after the next frame, so the reference must not be used then.
    auto& copy = engine.CreateObject("MonetizationManager").AddComponent<MonetizationManager>();
    Frame();
    EXPECT_EQ(MonetizationManager::Instance.get(), &first);
    EXPECT_EQ(engine::Engine::Get().FindObjectsOfType<MonetizationManager>().size(), 1u);
    (void)copy;
}

}  // namespace
