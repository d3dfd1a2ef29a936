#include "rewards/rb_free_currency.h"

#include "economy/currency_manager.h"

void RB_FreeCurrency::Start() {
    RewardedButton::Start();
    if (RewardAmountDisplayer) RewardAmountDisplayer->text = "+" + std::to_string(CoinRewardAmount);
}

// The shop re-checks its buy button when it hears of the new balance.
void RB_FreeCurrency::CollectReward() {
    EnableButton();
    if (auto* currency = CurrencyManager::Instance.get()) currency->AddCurrency(CoinRewardAmount, 0.5f);
}
