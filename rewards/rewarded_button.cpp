/*
 * Keeps a button visible only while a video is ready and passes its press to the rewarded-video
 * service. Start and OnEnable both lead to Initialize, which enters the button once in the
 * service's shared list, through which the service shows and hides it. A press sets alreadyUse and
 * RewardedClosed clears it, so a single-use button stays hidden after its reward but returns after
 * an early close.
 */
#include "rewards/rewarded_button.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"
#include "rewards/monetization_manager.h"
#include "rewards/rewarded_notice.h"

namespace {
MonetizationManager* Service() { return MonetizationManager::Instance.get(); }

bool Registered(const RewardedButton* b) {
    auto& list = MonetizationManager::rewardedButtons;
    return std::any_of(list.begin(), list.end(), [b](const auto& r) { return r.get() == b; });
}
}  // namespace

void RewardedButton::Start() {
    if (Service()) Initialize();
}

void RewardedButton::OnEnable() { UpdateStatus(); }

void RewardedButton::OnDestroy() {
    auto& list = MonetizationManager::rewardedButtons;
    // Also sweeps out entries whose button is already gone.
    std::erase_if(list, [this](const auto& r) { return !r || r.get() == this; });
}

void RewardedButton::Initialize() {
    // Set before UpdateStatus is called, because UpdateStatus calls Initialize while this is false
    // and the two would recurse without end.
    inited = true;
    if (!Service()) return;
    if (!Registered(this)) MonetizationManager::rewardedButtons.emplace_back(this);
    UpdateStatus();
}

void RewardedButton::UpdateStatus() {
    if (!inited) Initialize();
    if (MonetizationManager* s = Service()) SetStatus(s->isRewardedAdAvailable());
}

void RewardedButton::SetStatus(bool isActive) {
    if (isActive)
        EnableButton();
    else
        DisableButton();
}

void RewardedButton::EnableButton() {
    if (multiUse || !alreadyUse) gameObject().SetActive(true);
}

void RewardedButton::DisableButton() { gameObject().SetActive(false); }

void RewardedButton::ShowRewardedVideo(const std::string& placement) {
    alreadyUse = true;
    DisableButton();
    if (MonetizationManager* s = Service())
        s->ShowRewarded(placement, this);
    else
        engine::Log::Error("No Monetization Manager found");
}

void RewardedButton::CollectReward() { EnableButton(); }

void RewardedButton::RewardedClosed() { alreadyUse = false; }

void RewardedButton::NoVideoAvailable() {
    if (RewardedNotice* notice = RewardedNotice::instance.get()) notice->ShowNear(gameObject());
}
