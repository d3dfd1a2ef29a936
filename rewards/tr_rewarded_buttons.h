#pragma once
// The treasure room's rewarded controls: three keys for a watched video,
// before the room (the go-to-room prompt) or inside it once the keys run out.
#include "platform/component.h"
#include "rewards/rewarded_button.h"

class TR_GoToChestRoomRewardButton : public engine::Behaviour<TR_GoToChestRoomRewardButton, RewardedButton> {
public:
    void CollectReward() override;
};

class TR_MoreKeysRewardedButton : public engine::Behaviour<TR_MoreKeysRewardedButton, RewardedButton> {
public:
    void CollectReward() override;
};
