/*
 * Steps a character's state machine and then bends its hands and feet towards goals. Update
 * advances the state time and takes at most one transition; LateUpdate lets the listeners set
 * goals and weights, then places the four bones. Goals and rest poses sit in arrays that share the
 * order of AvatarIKGoal. Placing starts from the recorded rest pose and is skipped while neither
 * the goal nor the bone's chain has changed.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cstring>

#include "platform/game_object.h"
#include "platform/time.h"

namespace engine {

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// Until the first Play the default state is read live, so setting defaultState after creation
// still counts.
const std::string& Animator::currentState() const { return stateSet_ ? state_ : defaultState; }

void Animator::Play(const std::string& state) {
    state_ = state;
    stateSet_ = true;
    stateTime_ = 0.0f;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float w) { Goal(goal).positionWeight = std::clamp(w, 0.0f, 1.0f); }
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float w) { Goal(goal).rotationWeight = std::clamp(w, 0.0f, 1.0f); }

void Animator::EvaluateTransitions() {
    const std::string current = currentState();
    for (const AnimatorTransition& t : transitions) {
        // An empty `from` leaves out the target state itself; otherwise such a transition would
        // restart its own state each frame.
        bool leaves = t.from.empty() ? t.to != current : t.from == current;
        if (!leaves) continue;
        if (!t.boolParam.empty() && GetBool(t.boolParam) != t.boolValue) continue;
        if (!t.trigger.empty() && !GetTrigger(t.trigger)) continue;
        // Reached once the other conditions hold, so a trigger whose transition is not taken stays
        // set for later frames.
        if (!t.trigger.empty()) ResetTrigger(t.trigger);
        Play(t.to);
        return;
    }
}

bool Animator::SameGoal(const IKGoalState& a, const IKGoalState& b) {
    // Three position, four rotation and two weight floats make nine; padding bytes could differ
    // between equal goals.
    static_assert(sizeof(IKGoalState) == 9 * sizeof(float), "compared as bytes: no padding");
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void Animator::PlaceBone(GameObject& bone, RestPose& rest, const IKGoalState& goal) {
    Transform& t = bone.transform();
    // First meeting, or another bone in this slot: its current local pose becomes the rest pose.
    if (rest.bone.get() != &bone) {
        rest.bone = &bone;
        rest.position = t.localPosition;
        rest.rotation = t.localRotation;
        rest.placed.Reset();
    }
    const bool weighted = goal.positionWeight > 0.0f || goal.rotationWeight > 0.0f;
    // The placing below reads only the rest pose, the goal and the parents.
    if (weighted && SameGoal(goal, rest.placedGoal) && !rest.placed.Changed(t)) return;
    // Back to rest first, so the blend starts from the unanimated pose each
    // frame rather than from last frame's result.
    t.localPosition = rest.position;
    t.localRotation = rest.rotation;
    // Blends in world space: from x = 0 towards a goal at x = 4, weight 0.25 gives x = 1.
    if (goal.positionWeight > 0.0f) t.SetPosition(glm::mix(t.position(), goal.position, goal.positionWeight));
    if (goal.rotationWeight > 0.0f)
        t.SetRotation(glm::slerp(t.rotation(), glm::normalize(goal.rotation), goal.rotationWeight));
    // With both weights at zero the bone is simply left at rest, and no placing is recorded.
    if (!weighted) return;
    rest.placedGoal = goal;
    // Called for its effect, not its result: the pose just set becomes what the next pass compares
    // with.
    rest.placed.Changed(t);
}

void Animator::RunIKPass() {
    // Index loop: a listener may add components.
    auto& comps = gameObject().components();
    for (size_t i = 0; i < comps.size(); ++i) {
        auto c = comps[i];
        if (c.get() == this || !c->isActiveAndEnabled() || c->IsDestroying()) continue;
        if (auto* listener = ComponentCast<AnimatorIKListener>(c.get())) listener->OnAnimatorIK(0);
    }
    // Must follow the order of AvatarIKGoal, because goals_ is indexed by that enum.
    const Ref<GameObject>* bones[4] = {&leftHandBone, &rightHandBone, &leftFootBone, &rightFootBone};
    for (size_t i = 0; i < 4; ++i)
        if (GameObject* b = bones[i]->get()) PlaceBone(*b, rest_[i], goals_[i]);
}

void Animator::Update() {
    stateTime_ += Time::deltaTime();
    EvaluateTransitions();
}

void Animator::LateUpdate() { RunIKPass(); }

}  // namespace engine
