#pragma once
// The league screen's rewarded unlock: after the video, the next localisation
// is unlocked and play is available at once.
#include "platform/ref.h"
#include "rewards/rewarded_button.h"

class WorldScript;

class NewRegionReward : public engine::Behaviour<NewRegionReward, RewardedButton> {
public:
    engine::Ref<WorldScript> worldScript;
    void CollectReward() override;
};
