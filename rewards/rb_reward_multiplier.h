#pragma once
// RB_RewardMultiplier: a placeholder reward kept for designers; it only logs.
#include "rewards/rewarded_button.h"

class RB_RewardMultiplier : public engine::Behaviour<RB_RewardMultiplier, RewardedButton> {
public:
    void CollectReward() override;
};
