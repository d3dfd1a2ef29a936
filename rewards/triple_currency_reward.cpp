/*
 * Keeps the plain collect button hidden from the press until the video closes early or none is
 * available. CollectReward hides it again, pays the multiplied amount and leaves the restart to a
 * timed call, which is set even without a currency manager.
 */
#include "rewards/triple_currency_reward.h"

#include <charconv>

#include "economy/currency_manager.h"
#include "director/match_director.h"
#include "services/vibration_manager.h"

TripleCurrencyReward::TripleCurrencyReward() { Expose("Restart", &TripleCurrencyReward::Restart); }

// The plain collect waits while the video plays: collecting during it would
// pay the pending amount and then the multiplied one.
void TripleCurrencyReward::ShowRewardedVideo(const std::string& placement) {
    VibrationManager::VibrateMedium();
    // Hidden before the base call, so that a NoVideoAvailable arriving during that call can still
    // show it again.
    if (ButtonCollect) ButtonCollect->SetActive(false);
    RewardedButton::ShowRewardedVideo(placement);
}

void TripleCurrencyReward::RewardedClosed() {
    RewardedButton::RewardedClosed();
    if (ButtonCollect) ButtonCollect->SetActive(true);
}

void TripleCurrencyReward::NoVideoAvailable() {
    RewardedButton::NoVideoAvailable();
    if (ButtonCollect) ButtonCollect->SetActive(true);
}

void TripleCurrencyReward::CollectReward() {
    RewardedButton::CollectReward();
    VibrationManager::VibrateMedium();
    if (ButtonCollect) ButtonCollect->SetActive(false);
    if (auto* currency = CurrencyManager::Instance.get()) {
        int amount = 0;
        if (textx3) {
            const std::string& t = textx3->text;
            // The text must start with plain digits: "450" gives 450, "1,200" stops at the comma
            // and gives 1, and unreadable text leaves the 0.
            std::from_chars(t.data(), t.data() + t.size(), amount);
        }
        // Assigned, not added, because the multiplied amount already contains the pending one.
        currency->TMPCurrency = amount;
        if (textx3) currency->TMPCurrencyText.push_back(textx3);
        currency->SwitchTMPtoTotalCurrency(1.0f);
    }
    Invoke("Restart", 1.2f);
}

void TripleCurrencyReward::Restart() {
    if (MatchDirector::instance) MatchDirector::instance->RestartGame();
}
