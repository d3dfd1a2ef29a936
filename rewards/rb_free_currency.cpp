/*
 * Writes the coin amount on the button's label and, after a watched video, credits the coins and
 * has the shop check its buy button again.
 */
#include "rewards/rb_free_currency.h"

#include "economy/currency_manager.h"
#include "economy/item_category.h"
#include "economy/shop_item.h"
#include "economy/shop_manager.h"

void RB_FreeCurrency::Start() {
    RewardedButton::Start();
    if (RewardAmountDisplayer) RewardAmountDisplayer->text = "+" + std::to_string(CoinRewardAmount);
}

void RB_FreeCurrency::CollectReward() {
    // alreadyUse is still set from the press, so only a multiUse button reappears.
    EnableButton();
    if (auto* currency = CurrencyManager::Instance.get()) currency->AddCurrency(CoinRewardAmount, 0.5f);
    ShopManager::Instance()->CheckButtonBuy();  // the new balance may pay for an item
}
