#pragma once
// RB_RePlay: a new match for a video.
#include "rewards/rewarded_button.h"

class RB_RePlay : public engine::Behaviour<RB_RePlay, RewardedButton> {
public:
    void CollectReward() override;
};
