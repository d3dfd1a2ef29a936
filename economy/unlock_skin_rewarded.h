#pragma once
// The success screen's league reward: after the video, the localisation's
// reward item is unlocked and worn, and the scene reloads so it shows
// everywhere. Press() stands for the watched video until this derives from
// the rewarded-button base.
#include "platform/component.h"
#include "platform/ref.h"

class Success_Panel;

class UnlockSkinRewarded : public engine::Behaviour<UnlockSkinRewarded> {
public:
    engine::Ref<Success_Panel> scriptParent;

    void Press() { CollectReward(); }
    void CollectReward();
};
