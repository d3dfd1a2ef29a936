#pragma once
// Character animation, reduced to what the game drives: bool parameters and
// triggers feeding a designer-made state machine, and a hand / foot inverse
// kinematics pass that places bone objects on goals.
//
// Each frame the state machine (in Update) takes at most one transition: the
// first of `transitions`, in list order, that leaves the current state and
// whose conditions hold. A trigger used by the transition taken is consumed.
// Then (in LateUpdate) every enabled component of the animator's object that
// implements AnimatorIKListener gets OnAnimatorIK(0), where it sets goals and
// weights; each bone is then put at its rest pose blended towards its goal by
// the weights (0: rest pose, 1: on the goal).
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/component.h"
#include "platform/game_object.h"  // Ref<GameObject> needs the complete type
#include "platform/pose_watch.h"
#include "platform/ref.h"

namespace engine {

enum class AvatarIKGoal { LeftHand, RightHand, LeftFoot, RightFoot };

// Implemented by components that place IK goals once per animation pass.
class AnimatorIKListener {
public:
    virtual ~AnimatorIKListener() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

struct AnimatorTransition {
    std::string from;       // state left; empty: any state other than `to`
    std::string to;
    std::string boolParam;  // empty: no bool condition
    bool boolValue = true;  // the value boolParam must have
    std::string trigger;    // empty: no trigger condition
};

class Animator : public Behaviour<Animator> {
public:
    std::string defaultState = "Idle";  // the state entered when created
    std::vector<AnimatorTransition> transitions;
    // Bones moved by the IK pass; their designed local pose is the rest pose.
    Ref<GameObject> leftHandBone, rightHandBone, leftFootBone, rightFootBone;

    // Parameters. An unknown bool reads false.
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name) { triggers_.insert(name); }
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    // Set and not yet consumed by a transition.
    bool GetTrigger(const std::string& name) const { return triggers_.count(name) != 0; }

    // The state now playing, and for how long (game seconds).
    const std::string& currentState() const;
    float stateTime() const { return stateTime_; }
    // Jumps to a state now.
    void Play(const std::string& state);

    void SetIKPosition(AvatarIKGoal goal, const glm::vec3& worldPosition) { Goal(goal).position = worldPosition; }
    void SetIKRotation(AvatarIKGoal goal, const glm::quat& worldRotation) { Goal(goal).rotation = worldRotation; }
    // Weights are clamped to [0, 1].
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    glm::vec3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    glm::quat GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }

    // One step of the state machine (what Update runs).
    void EvaluateTransitions();
    // One IK pass (what LateUpdate runs).
    void RunIKPass();

    void Update() override;
    void LateUpdate() override;

private:
    struct IKGoalState {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    // Rest local pose of a bone, recorded the first time the IK pass meets
    // it. Copies remap `bone` with the hierarchy, so the record stays valid.
    struct RestPose {
        Ref<GameObject> bone;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        // The goal last placed towards and the bone's chain after placing:
        // while neither changed, placing again gives the same pose.
        IKGoalState placedGoal;
        PoseWatch placed;
    };
    IKGoalState& Goal(AvatarIKGoal g) { return goals_[static_cast<size_t>(g)]; }
    const IKGoalState& Goal(AvatarIKGoal g) const { return goals_[static_cast<size_t>(g)]; }
    static bool SameGoal(const IKGoalState& a, const IKGoalState& b);  // bit for bit
    void PlaceBone(GameObject& bone, RestPose& rest, const IKGoalState& goal);

    std::unordered_map<std::string, bool> bools_;
    std::unordered_set<std::string> triggers_;
    std::string state_;
    bool stateSet_ = false;
    float stateTime_ = 0.0f;
    std::array<IKGoalState, 4> goals_{};
    std::array<RestPose, 4> rest_{};
};

}  // namespace engine
