#pragma once
// IKManager: keeps a contestant model's hands on its podium's buzzer through
// the animator's hand inverse kinematics, and blends them off at the end.
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/pose_watch.h"
#include "platform/ref.h"

class IKManager : public engine::Behaviour<IKManager>, public engine::AnimatorIKListener {
public:
    IKManager();

    engine::Ref<engine::Animator> anim;  // the model's, taken before the first frame
    engine::Ref<engine::GameObject> posHandRightBuzzer;
    engine::Ref<engine::GameObject> posHandLeftBuzzer;
    bool ikActive = false;      // designer start state
    float currentHeight = 0.0f;  // hand weight, 0..1
    int idTweenHeight = -1;
    bool acti = false;

    void Start() override;

    void SetIK(engine::GameObject* rightHand, engine::GameObject* lefthand);
    void MoveHandToBuzzer(bool toBuzzer, float time);
    void tryHand(float time);
    void ChangeValue(float t);

    // The animator's inverse-kinematics pass.
    void OnAnimatorIK(int layerIndex) override;

private:
    // The buzzers' world poses, read every frame while they mostly stand still.
    engine::WatchedWorldPose rightTarget_, leftTarget_;
};
