#pragma once
// The treasure room's controls and the key found in play.
#include "platform/component.h"

// The key of a won match: collecting it adds one key.
class TR_Key : public engine::Behaviour<TR_Key> {
public:
    void RecoltKey();
};

class TR_GoToChestRoomButton : public engine::Behaviour<TR_GoToChestRoomButton> {
public:
    void Action() {}
};

class TR_NoThanksButton : public engine::Behaviour<TR_NoThanksButton> {
public:
    void Action();
};

class TR_HomeButton : public engine::Behaviour<TR_HomeButton> {
public:
    void Action();
};

// Rewarded controls: three keys for a video. Press() stands for the video
// being watched until these derive from the rewarded-button base.
class TR_GoToChestRoomRewardButton : public engine::Behaviour<TR_GoToChestRoomRewardButton> {
public:
    void Press() { CollectReward(); }
    void CollectReward();
};

class TR_MoreKeysRewardedButton : public engine::Behaviour<TR_MoreKeysRewardedButton> {
public:
    void Press() { CollectReward(); }
    void CollectReward();
};
