#pragma once
// CollectCurrencyReward: the game-over panel's video offer. After the video
// the pending amount (raised to the match's minimum when the panel opened)
// goes into the balance; the scene reloads 1.2 s later.
#include "platform/game_object.h"
#include "platform/ref.h"
#include "rewards/rewarded_button.h"

class CollectCurrencyReward : public engine::Behaviour<CollectCurrencyReward, RewardedButton> {
public:
    CollectCurrencyReward();

    engine::Ref<engine::GameObject> buttonRestart;  // the restart control

    void ShowRewardedVideo(const std::string& placementId) override;
    void CollectReward() override;
    void Restart();
};
