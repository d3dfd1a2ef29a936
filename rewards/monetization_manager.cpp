/*
 * Runs one rewarded video at a time, from the button's request to its outcome. ShowRewarded
 * records the button and sets awaitingOutcome_; the ad callbacks then note a reward or a close and
 * queue TryReward, which Update runs to pay or close the button. A display failure skips the queue
 * and closes the button directly. Apart from that, a half-second poll shows or hides the
 * registered buttons by whether an ad is ready. The ad callbacks and queued operations hold a Ref
 * to this object, so they do nothing once it is gone.
 */
#include "rewards/monetization_manager.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/services/services.h"
#include "rewards/rewarded_button.h"
#include "screens/ui_controller.h"
#include "services/gdpr_manager.h"

namespace {
// Both helpers dereference the service without a check, so the engine's services must be in place
// before this component wakes.
engine::AdMediation& Sdk() { return *engine::Services::Get().adMediation; }
engine::Analytics& Analytics() { return *engine::Services::Get().analytics; }
}  // namespace

MonetizationManager::MonetizationManager() {
    Expose("UpdateAllRewardedButtonStates", &MonetizationManager::UpdateAllRewardedButtonStates);
    Expose("LoadRewardedAd", &MonetizationManager::LoadRewardedAd);
}

void MonetizationManager::Awake() {
    // The first instance survives scene loads; a later copy destroys itself and returns before it
    // can start analytics or add a second consent listener.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    Analytics().Initialize();
    engine::DontDestroyOnLoad(gameObject());
    rewardedTotalCount = engine::PlayerPrefs::GetInt(kTotalCountKey, 0);
    // The event is static: a listener of a service gone with its engine
    // does nothing.
    engine::Ref<MonetizationManager> self(this);
    consentListener_ = GDPRManager::OnConsentStateReady.Add([self](bool consent) {
        if (self) Sdk().SetHasUserConsent(consent);
    });
}

void MonetizationManager::OnDestroy() {
    // A zero id means no listener was added, as for a duplicate that left Awake early.
    if (consentListener_) GDPRManager::OnConsentStateReady.Remove(consentListener_);
    consentListener_ = 0;
}

void MonetizationManager::Start() {
    if (!EnableMonetisation) return;
    StartSdk();
    InvokeRepeating("UpdateAllRewardedButtonStates", 0.5f, 0.5f);
    // The poll is set up before the buttons are initialised, and it keeps their state current from
    // then on.
    auto buttons = rewardedButtons;  // Initialize may add to the list
    for (auto& b : buttons)
        if (b) b->Initialize();
}

void MonetizationManager::StartSdk() {
    // The key is set before Initialize, which needs it; the rest of the start-up waits for the
    // callback in OnSdkStarted.
    Sdk().SetSdkKey(sdkKey);
    engine::Ref<MonetizationManager> self(this);
    Sdk().Initialize([self](engine::ConsentApplies consent) {
        if (self) self->OnSdkStarted(consent);
    });
    m_RewardedAdState = AdState::NOT_READY;
    if (TEST_MODE) {
        engine::Log::Error("Rewarded videos cannot be validated while the ad test mode is on");
        if (ActivateAds) engine::Log::Error("Ad Test Mode enabled");
    }
}

void MonetizationManager::OnSdkStarted(engine::ConsentApplies consent) {
    // The listener goes in before the first load, so that load's failure is heard and retried. In
    // test mode neither happens.
    if (!TEST_MODE) {
        SubscribeRewarded();
        LoadRewardedAd();
    }
    GDPRManager* gdpr = GDPRManager::Instance.get();
    if (!gdpr || consent != engine::ConsentApplies::Applies) return;
    // A stored answer is passed on at once; otherwise the player is asked, and an answer announced
    // through OnConsentStateReady reaches the SDK by the listener added in Awake.
    if (gdpr->ConsentAsked())
        Sdk().SetHasUserConsent(gdpr->HasConsent());
    else
        gdpr->AskConsent();
}

void MonetizationManager::SubscribeRewarded() {
    engine::Ref<MonetizationManager> self(this);
    engine::AdMediation::Listener l;
    // Loading needs no reaction here, because the half-second poll asks the SDK whether an ad is
    // ready.
    l.onLoaded = [](const std::string&) {};
    l.onLoadFailed = [self](const std::string&, int code) {
        if (self) self->OnLoadFailed(code);
    };
    l.onDisplayFailed = [self](const std::string&, int code) {
        if (self) self->OnDisplayFailed(code);
    };
    l.onDisplayed = [self](const std::string&) {
        if (self) self->OnDisplayed();
    };
    l.onClicked = [](const std::string&) {};
    l.onHidden = [self](const std::string&) {
        if (self) self->OnHidden();
    };
    l.onRewardReceived = [self](const std::string&, const std::string&, int) {
        if (self) self->OnRewardReceived();
    };
    Sdk().SetRewardedListener(std::move(l));
}

void MonetizationManager::LoadRewardedAd() {
    // With no unit id the call ends here without scheduling a retry, since no request is made that
    // could fail.
    if (rewardedAdUnitId.empty()) {
        engine::Log::Error("Rewarded ad unit id is empty");
        return;
    }
    Sdk().LoadRewardedAd(rewardedAdUnitId);
}

bool MonetizationManager::isRewardedAdAvailable() const {
    return !rewardedAdUnitId.empty() && Sdk().IsRewardedAdReady(rewardedAdUnitId);
}

void MonetizationManager::SetLoadingLock(bool locked) {
    if (UIController::Instance) UIController::Instance->SetLoadingLockScreenState(locked);
}

void MonetizationManager::OnLoadFailed(int errorCode) {
    engine::Log::Debug("Rewarded video failed to load (error " + std::to_string(errorCode) + "); retrying in 3 s");
    // A further failure comes back here, so loading is tried again 3 s after each one.
    Invoke("LoadRewardedAd", 3.0f);
}

// No video played: the pressing button is told, so it may be offered again.
void MonetizationManager::OnDisplayFailed(int errorCode) {
    engine::Log::Warning("Rewarded video failed to display (error " + std::to_string(errorCode) + ")");
    LoadRewardedAd();
    if (!awaitingOutcome_) return;
    // Cleared before the button is told, so a TryReward already in the queue finds nothing to hand
    // out. RewardedClosed runs first to undo what the press began, such as a bubble's paused
    // tweens.
    awaitingOutcome_ = false;
    SetLoadingLock(false);
    if (RewardedButton* b = lastRewardedButtonClicked.get()) {
        b->RewardedClosed();
        b->NoVideoAvailable();
    }
}

void MonetizationManager::OnDisplayed() { SetLoadingLock(true); }

// A hidden video without a reward before it was closed early: its outcome is
// decided at the next frame, so a reward that comes right after the hidden
// notification still counts.
void MonetizationManager::OnHidden() {
    // The shown ad is used up, so the next one is requested before the outcome of this one is
    // settled.
    LoadRewardedAd();
    if (!awaitingOutcome_) return;
    SetLoadingLock(false);
    QueueOutcome();
}

void MonetizationManager::OnRewardReceived() {
    // Guards the payout: a reward that arrives after TryReward or a display failure has settled
    // the video is logged and dropped.
    if (!awaitingOutcome_) {
        engine::Log::Warning("Rewarded video: a reward came without a video on screen; nothing is paid");
        return;
    }
    m_RewardedAdState = AdState::NOT_READY;
    hasCompletedLastRewarded = true;
    QueueOutcome();
    SetLoadingLock(false);
}

void MonetizationManager::QueueOutcome() {
    // Hidden and reward may come in either order, and both call this. The first queues TryReward
    // and the second changes nothing but the reward flag set before it, so one video gives one
    // outcome.
    if (outcomeQueued_) return;
    outcomeQueued_ = true;
    engine::Ref<MonetizationManager> self(this);
    callbacksToRun.push_back([self] {
        if (self) self->TryReward();
    });
}

void MonetizationManager::ShowRewarded(const std::string& type, RewardedButton* buttonClicked) {
    lastRewardTypeShowing = type;
    lastRewardedButtonClicked = buttonClicked;
    if (isRewardedAdAvailable() && !awaitingOutcome_) {
        ++rewardedTotalCount;
        engine::PlayerPrefs::SetInt(kTotalCountKey, rewardedTotalCount);
        m_RewardedAdState = AdState::NOT_READY;
        Analytics().DesignEvent("Rewarded:Displayed:" + type);
        Analytics().AdEvent(engine::AdAction::Show, engine::AdType::RewardedVideo, adNetworkName, rewardedAdUnitId);
        // The outcome flags are reset before the ad is shown, so a callback that arrives during
        // ShowRewardedAd already finds a video awaited and is not dropped.
        hasCompletedLastRewarded = false;
        awaitingOutcome_ = true;
        outcomeQueued_ = false;
        Sdk().ShowRewardedAd(rewardedAdUnitId);
    } else {
        engine::Log::Warning("No rewarded loaded to display");
        if (buttonClicked) buttonClicked->NoVideoAvailable();
    }
    // Runs whether or not a video was shown; the buttons come back at the next poll that finds an
    // ad ready.
    HideAllRewardedButtons();
}

void MonetizationManager::Update() {
    // Operations queued while this queue runs wait for the next frame.
    const size_t n = callbacksToRun.size();
    // With two operations waiting, a third queued by the first runs next frame. Each is moved out
    // and popped before it is called, so it may push to the queue; the empty check covers an
    // operation that shortens it.
    for (size_t i = 0; i < n && !callbacksToRun.empty(); ++i) {
        auto op = std::move(callbacksToRun.front());
        callbacksToRun.pop_front();
        if (op) op();
    }
}

void MonetizationManager::TryReward() {
    // The outcome of one video is handed out once.
    outcomeQueued_ = false;
    if (!awaitingOutcome_) return;
    // Cleared before the button's handler runs, so that the handler could ask for another video
    // without being refused as busy.
    awaitingOutcome_ = false;
    if (hasCompletedLastRewarded)
        ValidateRewarded();
    else
        CloseRewardedBeforeValidation();
    hasCompletedLastRewarded = false;
}

void MonetizationManager::ValidateRewarded() {
    // The Ref is null if the button was destroyed during the video: nothing is collected then, but
    // the watched events are still sent.
    if (RewardedButton* b = lastRewardedButtonClicked.get()) {
        engine::Log::Debug("888888 ABOUT TO COLLECT");
        b->CollectReward();
    }
    Analytics().DesignEvent("Rewarded:Watched:" + lastRewardTypeShowing);
    Analytics().AdEvent(engine::AdAction::RewardReceived, engine::AdType::RewardedVideo, adNetworkName,
                        rewardedAdUnitId);
    hasCompletedLastRewarded = false;
}

void MonetizationManager::CloseRewardedBeforeValidation() {
    if (RewardedButton* b = lastRewardedButtonClicked.get()) b->RewardedClosed();
    Analytics().DesignEvent("Rewarded:Closed:" + lastRewardTypeShowing);
}

void MonetizationManager::Editor_ValidateRewarded() {
    engine::Log::Debug("Auto validate Rewarded video in editor");
    engine::Ref<MonetizationManager> self(this);
    // Queues the payout directly, bypassing TryReward, so it needs no video awaited; the last
    // clicked button receives it.
    callbacksToRun.push_back([self] {
        if (self) self->ValidateRewarded();
    });
}

void MonetizationManager::UpdateAllRewardedButtonStates() {
    // In test mode the poll leaves the buttons as they are.
    if (TEST_MODE) return;
    if (isRewardedAdAvailable())
        ShowAllRewardedButtons();
    else
        HideAllRewardedButtons();
}

void MonetizationManager::ShowAllRewardedButtons() {
    auto buttons = rewardedButtons;  // a button may leave the list while shown
    for (auto& b : buttons)
        if (b) b->EnableButton();
}

void MonetizationManager::HideAllRewardedButtons() {
    // Works on a copy, so a button that leaves the list while being hidden does not disturb the
    // loop.
    auto buttons = rewardedButtons;
    for (auto& b : buttons)
        if (b) b->DisableButton();
}
