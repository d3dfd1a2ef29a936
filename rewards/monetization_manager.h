#pragma once
// MonetizationManager: the one service through which the game offers
// rewarded videos. It starts the ad network and the analytics, passes the
// player's consent on, keeps the list of live rewarded buttons and shows or
// hides them every half second, plays a video for a pressed button and tells
// that button when the video earned its reward. It survives scene reloads; a
// second copy made by a reload destroys itself.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/services/ad_mediation.h"

class RewardedButton;

enum class AdState { NOT_READY = 0, LOADING = 1, READY = 2, SHOWING = 3, WATCHED_ENTIRELY = 4, SKIPPED = 5, FAILED_TO_LOAD = 6 };

class MonetizationManager : public engine::Behaviour<MonetizationManager> {
public:
    MonetizationManager();

    inline static engine::Ref<MonetizationManager> Instance;
    // Every registered button, in registration order; shared by all scenes.
    inline static std::vector<engine::Ref<RewardedButton>> rewardedButtons;

    // Designer values (content/rewards.json, "ads").
    bool EnableMonetisation = true;
    bool ActivateAds = true;
    bool TEST_MODE = false;
    std::string rewardedAdUnitId;
    std::string sdkKey;  // secret: never logged
    std::string adNetworkName = "QuizStudioAds";

    int rewardedTotalCount = 0;
    bool hasCompletedLastRewarded = false;
    std::string lastRewardTypeShowing;
    engine::Ref<RewardedButton> lastRewardedButtonClicked;
    std::deque<std::function<void()>> callbacksToRun;

    static constexpr const char* kTotalCountKey = "MM_rewardedTotalCount";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool isRewardedAdAvailable() const;
    AdState RewardedAdState() const { return m_RewardedAdState; }
    const std::string& RewardedAdUnitID() const { return rewardedAdUnitId; }
    // A video is on screen (shown, not yet closed or rewarded).
    bool videoShowing() const { return awaitingOutcome_; }

    void ShowRewarded(const std::string& type, RewardedButton* buttonClicked);
    void UpdateAllRewardedButtonStates();
    void ShowAllRewardedButtons();
    void HideAllRewardedButtons();
    void Editor_ValidateRewarded();
    void LoadRewardedAd();

    void TryReward();
    void ValidateRewarded();
    void CloseRewardedBeforeValidation();

private:
    void StartSdk();
    void OnSdkStarted(engine::ConsentApplies consent);
    void SubscribeRewarded();
    void OnLoadFailed(int errorCode);
    void OnDisplayFailed(int errorCode);
    void OnDisplayed();
    void OnHidden();
    void OnRewardReceived();
    void QueueOutcome();
    void SetLoadingLock(bool locked);

    AdState m_RewardedAdState = AdState::NOT_READY;
    int consentListener_ = 0;
    // A shown video whose outcome (reward or early close) is still to be
    // handed out: makes the pay-out happen once per video whatever order the
    // network's notifications come in.
    bool awaitingOutcome_ = false;
    bool outcomeQueued_ = false;
};
