/*
 * Extends RewardedButton's video path with the payout of the pending currency and a delayed
 * restart through MatchDirector, scheduled by the name exposed in the constructor.
 */
#include "rewards/collect_currency_reward.h"

#include "economy/currency_manager.h"
#include "director/match_director.h"
#include "services/vibration_manager.h"

CollectCurrencyReward::CollectCurrencyReward() { Expose("Restart", &CollectCurrencyReward::Restart); }

void CollectCurrencyReward::ShowRewardedVideo(const std::string& placement) {
    RewardedButton::ShowRewardedVideo(placement);
    VibrationManager::VibrateMedium();
}

void CollectCurrencyReward::CollectReward() {
    RewardedButton::CollectReward();
    if (auto* currency = CurrencyManager::Instance.get()) currency->SwitchTMPtoTotalCurrency(1.0f);
    // Hidden before the delay starts, so the player cannot also restart by hand while the
    // scheduled one is pending.
    if (buttonRestart) buttonRestart->SetActive(false);
    Invoke("Restart", 1.2f);
}

void CollectCurrencyReward::Restart() {
    if (MatchDirector::instance) MatchDirector::instance->RestartGame();
}
