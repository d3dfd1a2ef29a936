// PoseWatch and WatchedWorldPose: a move anywhere on a watched chain is seen,
// whoever made it, and a remembered world pose is the one worked out afresh.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/component_cast.h"
#include "platform/engine.h"
#include "platform/pose_watch.h"

using namespace engine;

namespace {

// Stricter than ==, which takes 0.0 and -0.0 as equal. The vector and quaternion are plain floats,
// so comparing their bytes is enough.
bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A model as the studio builds one: under a seat, an arm, a shoulder and a
// hand beside each other.
struct Rig {
    // Must stay the first member: the references below are initialised in order of declaration,
    // and each needs the engine and its parent.
    Engine e;
    GameObject& top = e.CreateObject("Top");
    GameObject& seat = e.CreateObject("Seat", &top);
    GameObject& model = e.CreateObject("Model", &seat);
    GameObject& arm = e.CreateObject("Arm", &model);
    GameObject& shoulder = e.CreateObject("Shoulder", &model);
    GameObject& hand = e.CreateObject("Hand", &model);
    Rig() {
        // Offsets, a turn and a scale above the hand make its world pose depend on every kind of
        // value in the chain.
        seat.transform().localPosition = {3, 0, 1};
        seat.transform().localRotation = Transform::EulerToQuat({0, 30, 0});
        model.transform().localScale = glm::vec3(1.5f);
        shoulder.transform().localPosition = {0.3f, 1.2f, 0};
        hand.transform().localPosition = {0.4f, 0.9f, 0.25f};
    }
    // The three chains share Model, Seat and Top, so a move of one of those concerns all three
    // parts.
    bool Changed(PoseWatch& w) {
        return w.Changed({&arm.transform(), &shoulder.transform(), &hand.transform()});
    }
};

}  // namespace

TEST(PoseWatch, SeesEveryMoveOnTheChainsAndNothingElse) {
    struct Case {
        std::string what;
        std::function<void(Rig&)> move;
        bool seen;
    };
    const Case cases[] = {
        {"nothing", [](Rig&) {}, false},
        {"a sibling outside the watch", [](Rig& r) { r.e.CreateObject("Other", &r.model).transform().localPosition.x = 9; }, false},
        {"the arm's own position", [](Rig& r) { r.arm.transform().localPosition.y += 0.5f; }, true},
        {"the hand's rotation", [](Rig& r) { r.hand.transform().localRotation = Transform::EulerToQuat({10, 0, 0}); }, true},
        {"the shoulder's scale", [](Rig& r) { r.shoulder.transform().localScale.z = 2; }, true},
        {"the model's scale", [](Rig& r) { r.model.transform().localScale = glm::vec3(1.2f); }, true},
        {"the top of the scene", [](Rig& r) { r.top.transform().localPosition.z = -4; }, true},
        {"a zero turned to a negative zero", [](Rig& r) { r.arm.transform().localPosition.x = -0.0f; }, true},
        // The shoulder's chain stops where it meets the arm's: moving it to
        // an ancestor higher up, with its local pose unchanged, must show.
        {"the shoulder re-parented up the arm's chain", [](Rig& r) { r.shoulder.SetParent(&r.seat, false); }, true},
        {"the hand re-parented to the scene root", [](Rig& r) { r.hand.SetParent(nullptr, false); }, true},
        {"the seat re-parented with its pose kept", [](Rig& r) { r.seat.SetParent(nullptr, true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        PoseWatch w;
        // A new watch has nothing to compare with and reports a change. The second look, with
        // nothing moved, proves that the pose was recorded.
        EXPECT_TRUE(r.Changed(w)) << "the first look";
        EXPECT_FALSE(r.Changed(w));
        c.move(r);
        EXPECT_EQ(r.Changed(w), c.seen);
        EXPECT_FALSE(r.Changed(w)) << "the move is recorded";
    }
}

TEST(PoseWatch, ResetAndADifferentGroupCountAsChanges) {
    Rig r;
    PoseWatch w;
    r.Changed(w);
    w.Reset();
    EXPECT_TRUE(r.Changed(w));
    // The hand's chain is four transforms long (Hand, Model, Seat, Top), while the group covers
    // six. The difference has to count as a change although nothing moved.
    EXPECT_TRUE(w.Changed(r.hand.transform())) << "a shorter record";
    EXPECT_FALSE(w.Changed(r.hand.transform()));
    EXPECT_TRUE(r.Changed(w)) << "a longer one";
}

TEST(WatchedWorldPose, FollowsAParentsChangeToTheBit) {
    Rig r;
    WatchedWorldPose pose;
    // The moves add up on one rig, and the same remembered pose is refreshed after each. The first
    // does nothing, so it tests the first fill.
    const std::function<void()> moves[] = {
        [] {},
        [&] { r.seat.transform().localRotation = Transform::EulerToQuat({5, 70, 12}); },
        [&] { r.top.transform().localScale = {1, 0.5f, 2}; },
        [&] { r.model.transform().localPosition = {0.1f, -0.2f, 0.3f}; },
        [&] { r.hand.SetParent(&r.shoulder, true); },
    };
    for (size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(i);
        moves[i]();
        pose.Refresh(r.hand.transform());
        // Equal to the last bit, not just close, so code may swap one for the other without any
        // drift in its results.
        EXPECT_TRUE(SameBits(pose.position(), r.hand.transform().position()));
        EXPECT_TRUE(SameBits(pose.rotation(), r.hand.transform().rotation()));
    }
}

// ------------------------------------------------------- ComponentCast ---

namespace {
// Not a Component, so getting here from a Component pointer is a cast across to another base, not
// down one line of classes.
class Listener {
public:
    virtual ~Listener() = default;
    virtual int Id() const = 0;
};
class Base : public Behaviour<Base> {
public:
    int base = 1;
};
// The second template argument puts Base between Behaviour and this class, so a Derived is also
// found as a Base.
class Derived : public Behaviour<Derived, Base> {
public:
    int derived = 2;
};
// The interface second, so its part sits at an offset inside the object.
class Heard : public Behaviour<Heard>, public Listener {
public:
    int Id() const override { return 7; }
};
// Combines both difficulties: a chain of component classes and an interface at an offset.
class HeardDerived : public Behaviour<HeardDerived, Derived>, public Listener {
public:
    int Id() const override { return 8; }
};

// Compares the pointers themselves, so a result of the right type but with the wrong offset fails
// as well.
template <class T>
void ExpectCastsAsDynamicCast(Component* c) {
    for (int again = 0; again < 2; ++again) {  // the second time from memory
        EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c));
        // The const form must agree too, including when the non-const cast has just been made.
        const Component* cc = c;
        EXPECT_EQ(ComponentCast<const T>(cc), dynamic_cast<const T*>(cc));
    }
}
}  // namespace

TEST(ComponentCast, GivesWhatDynamicCastGivesForEveryClassAndTarget) {
    Engine e;
    GameObject& o = e.CreateObject("O");
    // The order matters to the look-ups at the end. Items in braces are evaluated from left to
    // right, so the components are added in the order written.
    Component* all[] = {&o.AddComponent<Base>(), &o.AddComponent<Derived>(), &o.AddComponent<Heard>(),
                        &o.AddComponent<HeardDerived>()};
    // Four classes against five targets, which covers failing casts too: a Base is no Listener, so
    // null must come back both times.
    for (Component* c : all) {
        SCOPED_TRACE(typeid(*c).name());
        ExpectCastsAsDynamicCast<Base>(c);
        ExpectCastsAsDynamicCast<Derived>(c);
        ExpectCastsAsDynamicCast<Heard>(c);
        ExpectCastsAsDynamicCast<HeardDerived>(c);
        ExpectCastsAsDynamicCast<Listener>(c);
    }
    // Calling through the result shows that it really points at the interface part of the object.
    EXPECT_EQ(ComponentCast<Listener>(all[2])->Id(), 7);
    EXPECT_EQ(ComponentCast<Listener>(all[3])->Id(), 8);
    EXPECT_EQ(ComponentCast<Base>(static_cast<Component*>(nullptr)), nullptr);
    // Look-ups keep their order: the first component that is a Base.
    EXPECT_EQ(o.GetComponent<Base>(), all[0]);
    // The last component is a Derived as well, but the one added earlier wins.
    EXPECT_EQ(o.GetComponent<Derived>(), all[1]);
    // Heard and HeardDerived, found through an interface that is no component class.
    EXPECT_EQ(o.GetComponents<Listener>().size(), 2u);
}
