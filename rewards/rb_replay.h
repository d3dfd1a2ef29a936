#pragma once
// RB_RePlay: a new match for a video, on the game-over screen of a normal
// match. The reward reloads the scene first: the finished match's state must
// not carry into the new one.
#include "rewards/rewarded_button.h"

class RB_RePlay : public engine::Behaviour<RB_RePlay, RewardedButton> {
public:
    void CollectReward() override;
};
