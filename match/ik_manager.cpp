/*
 * Eases one weight, currentHeight, between 0 and 1 by tween and applies it to both hands on each
 * inverse-kinematics pass.
 */
#include "match/ik_manager.h"

#include "platform/render_model.h"
#include "platform/tween.h"

IKManager::IKManager() = default;

void IKManager::Start() {
    anim = gameObject().GetComponent<engine::Animator>();
    if (ikActive) currentHeight = 1.0f;
}

// Leaves the weight alone: called before Start, Start raises it to 1; called later with the weight
// at 0, the hands move only after MoveHandToBuzzer.
void IKManager::SetIK(engine::GameObject* rightHand, engine::GameObject* lefthand) {
    posHandRightBuzzer = rightHand;
    posHandLeftBuzzer = lefthand;
    ikActive = true;
}

void IKManager::MoveHandToBuzzer(bool toBuzzer, float time) {
    // Two running tweens would both write the weight. The new one starts from the current value,
    // say 0.4, so reversing midway doesn't jump.
    engine::Tweens::Cancel(idTweenHeight);
    ikActive = toBuzzer;
    engine::Ref<IKManager> self(this);
    idTweenHeight = engine::Tweens::Value(gameObject(), currentHeight, toBuzzer ? 1.0f : 0.0f, time, [self](float t) {
        if (self) self->ChangeValue(t);
    });
}

void IKManager::tryHand(float time) {
    acti = !acti;
    MoveHandToBuzzer(acti, time);
}

void IKManager::ChangeValue(float t) { currentHeight = t; }

void IKManager::OnAnimatorIK(int /*layerIndex*/) {
    if (!anim) return;
    using Goal = engine::AvatarIKGoal;
    auto place = [this](Goal goal, engine::GameObject* target, engine::WatchedWorldPose& pose) {
        if (!target) return;
        pose.Refresh(target->transform());
        anim->SetIKPositionWeight(goal, currentHeight);
        anim->SetIKRotationWeight(goal, currentHeight);
        anim->SetIKPosition(goal, pose.position());
        anim->SetIKRotation(goal, pose.rotation());
    };
    if (ikActive) {
        place(Goal::RightHand, posHandRightBuzzer.get(), rightTarget_);
        place(Goal::LeftHand, posHandLeftBuzzer.get(), leftTarget_);
        return;
    }
    // Once released, the targets are no longer followed; only the falling weight is written.
    for (Goal goal : {Goal::RightHand, Goal::LeftHand}) {
        anim->SetIKPositionWeight(goal, currentHeight);
        anim->SetIKRotationWeight(goal, currentHeight);
    }
}
