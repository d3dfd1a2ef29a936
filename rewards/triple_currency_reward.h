#pragma once
// TripleCurrencyReward: the success panel's video offer. After the video the
// pending amount becomes the multiplied amount shown in textx3 and goes into
// the balance; the scene reloads 1.2 s later.
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "rewards/rewarded_button.h"

class TripleCurrencyReward : public engine::Behaviour<TripleCurrencyReward, RewardedButton> {
public:
    TripleCurrencyReward();

    engine::Ref<engine::GameObject> ButtonCollect;  // the plain collect control
    engine::Ref<engine::Text> textx3;               // the multiplied amount, in decimal

    void ShowRewardedVideo(const std::string& placementId) override;
    void CollectReward() override;
    void RewardedClosed() override;
    void NoVideoAvailable() override;
    void Restart();
};
