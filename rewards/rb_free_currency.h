/*
 * Declares a video button whose single amount feeds both the label and the payment.
 */
#pragma once
// RB_FreeCurrency: coins for a video (shown as "+100").
#include "platform/ref.h"
#include "platform/ui.h"
#include "rewards/rewarded_button.h"

class RB_FreeCurrency : public engine::Behaviour<RB_FreeCurrency, RewardedButton> {
public:
    int CoinRewardAmount = 100;
    // Optional: Start skips the label when it is unset.
    engine::Ref<engine::Text> RewardAmountDisplayer;

    void Start() override;
    void CollectReward() override;
};
