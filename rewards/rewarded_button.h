#pragma once
// RewardedButton: base of every control that pays a reward after a rewarded
// video. It registers with the rewarded-video service, is shown only while a
// video is ready, asks for a video when pressed and hands out its reward when
// the service says the video was watched. Subclasses override CollectReward.
//
//   class RB_FreeCurrency : public engine::Behaviour<RB_FreeCurrency, RewardedButton> { ... };
#include <string>

#include "platform/component.h"

class RewardedButton : public engine::Component {
public:
    bool multiUse = false;    // designer: may be used again after a video
    bool alreadyUse = false;  // a video was asked for and not closed early
    bool inited = false;
    std::string placementId;  // designer: the placement its press asks for

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Initialize();
    void UpdateStatus();
    void SetStatus(bool isActive);
    virtual void EnableButton();
    void DisableButton();
    // Bound to the press (with the designer's placement name).
    virtual void ShowRewardedVideo(const std::string& placementId);
    void Press() { ShowRewardedVideo(placementId); }
    virtual void CollectReward();
    virtual void RewardedClosed();
    // The press found no video: tells the player why nothing happened.
    virtual void NoVideoAvailable();
};
