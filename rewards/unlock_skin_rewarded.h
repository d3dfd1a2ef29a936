#pragma once
// The success screen's league reward: after the video, the localisation's
// reward item is unlocked and worn, and the scene reloads so that it shows
// everywhere.
#include "platform/component.h"
#include "platform/ref.h"
#include "rewards/rewarded_button.h"
#include "screens/ui_panel.h"

class UnlockSkinRewarded : public engine::Behaviour<UnlockSkinRewarded, RewardedButton> {
public:
    engine::Ref<UIPanel> scriptParent;  // the success panel

    void CollectReward() override;
};
