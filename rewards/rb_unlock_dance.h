#pragma once
// RB_UnlockDance: opens the next mystery gift for a video.
#include "rewards/rewarded_button.h"

class RB_UnlockDance : public engine::Behaviour<RB_UnlockDance, RewardedButton> {
public:
    void CollectReward() override;
};
