#pragma once
// BubbleScript: one reward bubble. A coin bubble pays when tapped; a rewarded
// bubble asks for a video first and pays when the video was watched. Like
// every rewarded button it is shown only while a video is ready.
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "rewards/rewarded_button.h"

class BubbleScript : public engine::Behaviour<BubbleScript, RewardedButton> {
public:
    bool isRewarded = false;
    int amount = 10;
    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::ParticleSystem> collectParticules;

    void Awake() override;
    void Start() override;

    void GoTo(engine::GameObject& posToGo, float time);
    void Collect();
    // The tap: Collect for a coin bubble, the video for a rewarded one.
    void Tap();
    void ShowRewardedVideo(const std::string& placementId) override;
    void RewardedClosed() override;
    void CollectReward() override;

private:
    void PlayParticles();
    bool paid_ = false;
};
