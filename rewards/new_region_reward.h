#pragma once
// The league screen's rewarded unlock: after the video, the next localisation
// is unlocked and play is available at once. The league is above the rewards,
// so the scene hands the button what to unlock.
#include <functional>

#include "rewards/rewarded_button.h"

class NewRegionReward : public engine::Behaviour<NewRegionReward, RewardedButton> {
public:
    // Unlocks the next region; returns false when there is no world map.
    std::function<bool()> unlockRegion;
    void CollectReward() override;
};
