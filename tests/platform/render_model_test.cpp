// The 3D scene model: cameras, materials and renderers, copies of templates,
// the animator's state machine and IK pass, particle effects.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/render_model.h"
#include "platform/tween.h"

using namespace engine;

namespace {

// Simulated time in these tests is counted in steps of this length: Step(6) is 0.1 s and Step(30)
// is 0.5 s. Changing it shifts the frame counts that the tween and particle tests rely on.
constexpr float kFrame = 1.0f / 60.0f;

// gtest builds a new fixture for each test, so objects created on one engine do not carry over
// into the next test.
class RenderModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The generator is reached through static calls, not through the engine, so it is seeded
        // here to give a test the same draws whatever ran before it.
        Random::InitState(7);
        e.LoadScene();
    }
    // Runs whole engine frames one after another, so tweens, animators and particles advance as
    // they would in play instead of taking one large time step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) e.Step(kFrame);
    }
    Engine e;
};

// Compares each axis with an absolute tolerance. The checks are non-fatal and report a line inside
// this helper, which is why callers that loop over cases add a SCOPED_TRACE.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// ------------------------------------------------------------- camera ---

TEST_F(RenderModelTest, MainCameraIsTheActiveTaggedOneElseTheFirstActive) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto& a = e.CreateObject("A").AddComponent<Camera>();
    auto& b = e.CreateObject("B").AddComponent<Camera>();
    // Neither camera is tagged yet, so creation order decides.
    EXPECT_EQ(Camera::main(), &a);
    b.isMain = true;
    EXPECT_EQ(Camera::main(), &b);
    b.gameObject().SetActive(false);  // an inactive main camera does not count
    EXPECT_EQ(Camera::main(), &a);
    // Disabling the component excludes a camera just as deactivating its object does. With b still
    // inactive no candidate is left, so the result is null.
    a.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// The viewport runs from 0 to 1 on both axes with the centre at 0.5, and z carries the signed
// depth along the camera's forward axis. Example: x = -5 * t30 at depth 10 is half of the
// half-width 10 * t30, so it lands at 0.5 - 0.5 / 2 = 0.25.
TEST_F(RenderModelTest, WorldToViewportProjectsWithZForwardAndYUp) {
    const float t30 = std::tan(glm::radians(30.0f));  // half of a 60 degree field
    struct Case {
        const char* what;
        glm::vec3 camPos, camEuler, point;
        // Width over height. It scales the horizontal extent alone: at aspect 2 the right edge
        // lies at 2 * 10 * t30, while at aspect 1.5 the top edge is still at 10 * t30.
        float aspect;
        glm::vec3 expected;
    } cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, 1.0f, {0.5f, 0.5f, 10}},
        {"right edge, wide view", {0, 0, 0}, {0, 0, 0}, {10 * t30 * 2, 0, 10}, 2.0f, {1.0f, 0.5f, 10}},
        {"top edge", {0, 0, 0}, {0, 0, 0}, {0, 10 * t30, 10}, 1.5f, {0.5f, 1.0f, 10}},
        {"left half-way", {0, 0, 0}, {0, 0, 0}, {-5 * t30, 0, 10}, 1.0f, {0.25f, 0.5f, 10}},
        {"camera moved", {3, 2, -4}, {0, 0, 0}, {3, 2, 6}, 1.0f, {0.5f, 0.5f, 10}},
        // Turned 90 degrees about y the camera looks along +x; its right is -z.
        {"camera turned", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, 1.0f, {0.5f, 0.5f, 10}},
        {"turned, point on its right", {0, 0, 0}, {0, 90, 0}, {10, 0, -10 * t30}, 1.0f, {1.0f, 0.5f, 10}},
        {"behind the camera", {0, 0, 0}, {0, 0, 0}, {0, 0, -4}, 1.0f, {0.5f, 0.5f, -4}},
    };
    auto& cam = e.CreateObject("Cam").AddComponent<Camera>();
    // The field of view is the full vertical angle, which is why the cases are built from the
    // tangent of half of it.
    cam.fieldOfView = 60.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cam.transform().localPosition = c.camPos;
        cam.transform().SetLocalEulerAngles(c.camEuler);
        ExpectNear(cam.WorldToViewport(c.point, c.aspect), c.expected);
    }
}

// Two independent routes must agree: the matrices used for clip space and the direct
// WorldToViewport calculation. A change to the field of view, aspect or axis convention in one of
// them alone fails here.
TEST_F(RenderModelTest, ProjectionMatrixAgreesWithViewportAndMapsDepthRange) {
    auto& cam = e.CreateObject("Cam").AddComponent<Camera>();
    cam.fieldOfView = 50.0f;
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 100.0f;
    cam.transform().localPosition = {1, 2, 3};
    cam.transform().SetLocalEulerAngles({10, 30, 0});
    const float aspect = 16.0f / 9.0f;
    // Matrices apply right to left: world to camera first, then projection.
    glm::mat4 vp = cam.ProjectionMatrix(aspect) * cam.WorldToCameraMatrix();
    for (glm::vec3 local : {glm::vec3(0.3f, -0.2f, 5.0f), glm::vec3(-2.0f, 1.0f, 20.0f)}) {
        // The points are chosen in camera space and moved to world space, so the depth expected
        // back is simply local.z, whatever the camera's pose.
        glm::vec3 world = cam.transform().TransformPoint(local);
        glm::vec4 clip = vp * glm::vec4(world, 1.0f);
        glm::vec3 viewport = cam.WorldToViewport(world, aspect);
        // Viewport 0..1 maps to normalised device coordinates -1..1, so the centre 0.5 becomes 0.
        // The y check has the same sign, so up stays up in clip space.
        EXPECT_NEAR(clip.x / clip.w, viewport.x * 2 - 1, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, viewport.y * 2 - 1, 1e-4f);
        EXPECT_NEAR(viewport.z, local.z, 1e-4f);
    }
    // Depth after the perspective divide runs from 0 at the near plane to 1 at the far plane, not
    // from -1 to 1.
    for (auto [depth, ndc] : {std::pair{0.5f, 0.0f}, std::pair{100.0f, 1.0f}}) {
        glm::vec4 clip = vp * glm::vec4(cam.transform().TransformPoint({0, 0, depth}), 1.0f);
        EXPECT_NEAR(clip.z / clip.w, ndc, 1e-4f) << "depth " << depth;
    }
}

// ---------------------------------------------------------- materials ---

TEST_F(RenderModelTest, ColourChangesGoToThisRenderersOwnCopyOfTheMaterial) {
    // Two renderers of different types hold this one material, so a colour written into it by
    // mistake would show up on b as well as in shared itself.
    MaterialRef shared = MakeMaterial("Wood", {0.5f, 0.3f, 0.1f, 1.0f});
    auto& a = e.CreateObject("A").AddComponent<MeshRenderer>();
    auto& b = e.CreateObject("B").AddComponent<SkinnedMeshRenderer>();
    a.SetMaterial(shared);
    b.SetMaterial(shared);
    EXPECT_EQ(a.GetColor(), shared->color);
    EXPECT_FALSE(a.hasInstanceMaterial());  // reading copies nothing

    a.SetColor({1, 0, 0, 1});
    MaterialRef instance = a.sharedMaterial();
    // Compares the references, not the contents: the renderer now points at a different material
    // object.
    EXPECT_NE(instance, shared);
    EXPECT_EQ(instance->name, "Wood (Instance)");
    EXPECT_EQ(a.GetColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(shared->color, glm::vec4(0.5f, 0.3f, 0.1f, 1.0f));
    EXPECT_EQ(b.GetColor(), shared->color);

    // Later changes, by hand or by tween, reuse the same copy.
    Tweens::Color(a.gameObject(), {0, 0, 1, 1}, 0.1f);
    // Ten frames are about 0.167 s, past the 0.1 s tween, so the exact end colour can be compared.
    Step(10);
    EXPECT_EQ(a.sharedMaterial(), instance);
    EXPECT_EQ(a.material(), instance);
    EXPECT_EQ(a.GetColor(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(shared->color, glm::vec4(0.5f, 0.3f, 0.1f, 1.0f));

    // Assigning a material shares it again; the next change copies anew.
    MaterialRef blue = MakeMaterial("Blue", {0, 0, 1, 1});
    // Replaces the instance made above, so the earlier recolouring no longer shows.
    a.SetMaterial(blue);
    EXPECT_EQ(a.material()->color, blue->color);
    // material() hands out the renderer's own copy, which may be written to directly.
    // sharedMaterial() returns whatever is assigned at the moment and makes no copy.
    a.material()->color.a = 0.5f;
    EXPECT_EQ(blue->color.a, 1.0f);

    // A renderer without material gets one on its first colour.
    auto& bare = e.CreateObject("Bare").AddComponent<MeshRenderer>();
    // Without a material the colour reads as opaque white, and neither GetColor() nor material()
    // creates one.
    EXPECT_EQ(bare.GetColor(), glm::vec4(1.0f));
    EXPECT_EQ(bare.material(), nullptr);
    bare.SetColor({0, 1, 0, 1});
    EXPECT_EQ(bare.GetColor(), glm::vec4(0, 1, 0, 1));
}

// ------------------------------------------------------------- copies ---

// A component referring to objects and components inside and outside its
// hierarchy.
class Holder : public Behaviour<Holder> {
public:
    Ref<GameObject> child;
    // Points at a component two levels down, so a copy has to find the matching component on the
    // matching object, not just the matching object.
    Ref<MeshRenderer> grandChildRenderer;
    Ref<GameObject> outside;
    Ref<Camera> outsideCamera;
    // References inside a container need the same redirection as plain members.
    std::vector<Ref<GameObject>> list;
};

// Runs the same hierarchy through both sources, templates and live scene objects, because
// Instantiate accepts either and must treat references alike.
TEST_F(RenderModelTest, CopiesRedirectInnerReferencesAndKeepOuterOnes) {
    GameObject& outside = e.CreateObject("Outside");
    auto& cam = outside.AddComponent<Camera>();
    for (bool fromTemplate : {true, false}) {
        SCOPED_TRACE(fromTemplate ? "template" : "scene object");
        // Hides the one difference in setup: CreateObject takes the parent directly, while a
        // template is created first and attached afterwards.
        auto make = [&](const char* name, GameObject* parent) -> GameObject& {
            if (!fromTemplate) return e.CreateObject(name, parent);
            GameObject& o = e.CreateTemplate(name);
            if (parent) o.SetParent(parent, false);
            return o;
        };
        GameObject& root = make("Root", nullptr);
        GameObject& child = make("Child", &root);
        GameObject& grand = make("Grand", &child);
        auto& renderer = grand.AddComponent<MeshRenderer>();
        auto& h = root.AddComponent<Holder>();
        h.child = &child;
        h.grandChildRenderer = &renderer;
        h.outside = &outside;
        h.outsideCamera = &cam;
        // Mixes an inner object, an outer one and the copied root itself. In the copy the last
        // entry must become the new root, and the order must be kept.
        h.list = {Ref<GameObject>(&grand), Ref<GameObject>(&outside), Ref<GameObject>(&root)};

        // glm's quaternion constructor takes w first, so (1, 0, 0, 0) is the identity rotation.
        GameObject& copy = e.Instantiate(root, nullptr, {5, 0, 0}, glm::quat(1, 0, 0, 0));
        auto* hc = copy.GetComponent<Holder>();
        ASSERT_NE(hc, nullptr);
        GameObject* copyChild = copy.FindChild("Child");
        ASSERT_NE(copyChild, nullptr);
        GameObject* copyGrand = copyChild->FindChild("Grand");
        ASSERT_NE(copyGrand, nullptr);
        EXPECT_EQ(hc->child.get(), copyChild);
        EXPECT_EQ(hc->grandChildRenderer.get(), copyGrand->GetComponent<MeshRenderer>());
        EXPECT_EQ(hc->outside.get(), &outside);
        EXPECT_EQ(hc->outsideCamera.get(), &cam);
        ASSERT_EQ(hc->list.size(), 3u);
        EXPECT_EQ(hc->list[0].get(), copyGrand);
        EXPECT_EQ(hc->list[1].get(), &outside);
        EXPECT_EQ(hc->list[2].get(), &copy);
        // The original keeps its own references.
        EXPECT_EQ(h.child.get(), &child);

        // Destroying the original leaves the copy's references valid.
        if (!fromTemplate) {
            // From here on root, child, grand, renderer and h must not be used. The checks below
            // go through the copy's own Holder.
            e.Destroy(root);
            Step();
            EXPECT_EQ(hc->child.get(), copyChild);
            EXPECT_EQ(hc->list[0].get(), copyGrand);
        }
    }
}

TEST_F(RenderModelTest, InstantiatedTemplatesKeepRendererAndAnimatorValuesWithOwnMaterials) {
    MaterialRef shared = MakeMaterial("Plastic", {0.2f, 0.2f, 0.2f, 1.0f});
    MaterialRef trim = MakeMaterial("Trim", {1, 1, 0, 1});
    GameObject& tpl = e.CreateTemplate("Contestant");
    auto& body = tpl.AddComponent<SkinnedMeshRenderer>();
    body.materials = {shared, trim};
    // Recolouring replaces the first entry of materials with an instance and leaves trim in the
    // second slot alone.
    body.SetColor({0, 1, 0, 1});  // the template carries an instance material
    auto& anim = tpl.AddComponent<Animator>();
    anim.defaultState = "Idle";
    // The fields are source state, target state, bool parameter, the value it must have, and
    // trigger. This one goes from Idle to Win while WinGame is true and needs no trigger.
    anim.transitions = {{"Idle", "Win", "WinGame", true, ""}};
    anim.SetBool("StopShop", true);
    GameObject& hand = e.CreateTemplate("Hand");
    hand.SetParent(&tpl, false);
    hand.transform().localPosition = {0.4f, 1.0f, 0.2f};
    auto& cap = hand.AddComponent<MeshRenderer>();
    cap.mesh = Mesh::Sphere;
    cap.SetMaterial(shared);
    // The bone lies inside the template's hierarchy, so each copy's animator must end up driving
    // its own hand.
    anim.rightHandBone = &hand;

    GameObject& c1 = e.Instantiate(tpl, nullptr, {-2, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject& c2 = e.Instantiate(tpl, nullptr, {2, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* b1 = c1.GetComponent<SkinnedMeshRenderer>();
    auto* b2 = c2.GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(b1 && b2);
    // The template never set a mesh on the body, so this is the default for a skinned renderer.
    EXPECT_EQ(b1->mesh, Mesh::Capsule);
    EXPECT_EQ(b1->GetColor(), glm::vec4(0, 1, 0, 1));
    EXPECT_TRUE(b1->hasInstanceMaterial());
    // Each copy owns its own instance; the other materials stay shared.
    EXPECT_NE(b1->sharedMaterial(), body.sharedMaterial());
    EXPECT_NE(b1->sharedMaterial(), b2->sharedMaterial());
    EXPECT_EQ(b1->materials[1], trim);
    // Recolouring one copy must reach neither its sibling nor the template, which all began with
    // the same green.
    b1->SetColor({1, 0, 0, 1});
    EXPECT_EQ(b2->GetColor(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(body.GetColor(), glm::vec4(0, 1, 0, 1));
    // The suffix appears once although this material is a copy of a copy.
    EXPECT_EQ(b1->sharedMaterial()->name, "Plastic (Instance)");

    // A child renderer's shared material is copied only when recoloured.
    auto* cap1 = c1.FindChild("Hand")->GetComponent<MeshRenderer>();
    EXPECT_EQ(cap1->mesh, Mesh::Sphere);
    EXPECT_EQ(cap1->sharedMaterial(), shared);
    cap1->SetColor({0, 0, 1, 1});
    EXPECT_EQ(shared->color, glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));

    auto* a1 = c1.GetComponent<Animator>();
    auto* a2 = c2.GetComponent<Animator>();
    ASSERT_TRUE(a1 && a2);
    EXPECT_TRUE(a1->GetBool("StopShop"));
    EXPECT_EQ(a1->currentState(), "Idle");
    EXPECT_EQ(a1->rightHandBone.get(), c1.FindChild("Hand"));
    // Parameters belong to a single animator. The step runs both copies, yet only the one whose
    // bool was set may change state.
    a1->SetBool("WinGame", true);
    Step();
    EXPECT_EQ(a1->currentState(), "Win");
    EXPECT_EQ(a2->currentState(), "Idle");
    EXPECT_FALSE(anim.GetBool("WinGame"));
}

// ----------------------------------------------------------- animator ---

TEST_F(RenderModelTest, StateMachineTakesTheFirstMatchingTransitionAndConsumesItsTrigger) {
    auto& anim = e.CreateObject("Model").AddComponent<Animator>();
    anim.defaultState = "Idle";
    // Conditions left empty are not tested: an empty source matches any state, an empty bool name
    // skips the bool, and an empty trigger needs none. The order matters, since the first match is
    // taken.
    anim.transitions = {
        {"Idle", "Win", "WinGame", true, ""},
        {"", "Success", "", true, "success"},  // from any state
        {"Success", "Idle", "", true, "done"},
        {"Win", "Idle", "WinGame", false, ""},
        {"Idle", "Shop", "StopShop", false, "shop"},  // bool and trigger together
    };
    // The stages share one animator and build on each other: each starts from the state, bools and
    // triggers the previous one left. Reordering or removing one changes what the later ones
    // expect.
    struct Stage {
        const char* what;
        std::function<void()> act;
        std::string state;
        std::vector<std::pair<std::string, bool>> triggers;  // expected pending triggers
    } stages[] = {
        {"starts in the default state", [] {}, "Idle", {}},
        {"bool condition", [&] { anim.SetBool("WinGame", true); }, "Win", {}},
        {"leaving on the bool's other value", [&] { anim.SetBool("WinGame", false); }, "Idle", {}},
        {"any-state trigger, consumed", [&] { anim.SetTrigger("success"); }, "Success", {{"success", false}}},
        // The any-state transition does not re-enter its own target: the
        // trigger waits.
        {"trigger waits while no transition takes it", [&] { anim.SetTrigger("success"); }, "Success",
         {{"success", true}}},
        {"its own trigger leaves; the waiting one fires next frame", [&] { anim.SetTrigger("done"); }, "Idle",
         {{"done", false}, {"success", true}}},
        {"waiting trigger now taken", [] {}, "Success", {{"success", false}}},
        {"a trigger alone is not enough", [&] {
             // Play switches the state directly, without a transition. Success could otherwise be
             // left only through the "done" trigger.
             anim.Play("Idle");
             anim.SetTrigger("shop");
             // The transition wants false, so this blocks it. The trigger must stay pending,
             // because the next stage changes nothing but the bool and expects the move to Shop.
             anim.SetBool("StopShop", true);
         },
         "Idle", {{"shop", true}}},
        {"both conditions needed", [&] { anim.SetBool("StopShop", false); }, "Shop", {{"shop", false}}},
    };
    // One step takes at most one transition. With "success" and "done" both pending in Success,
    // the first frame goes to Idle and the next returns to Success.
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.what);
        s.act();
        Step();
        EXPECT_EQ(anim.currentState(), s.state);
        for (auto& [name, pending] : s.triggers) EXPECT_EQ(anim.GetTrigger(name), pending) << name;
    }
    anim.SetTrigger("x");
    anim.ResetTrigger("x");
    EXPECT_FALSE(anim.GetTrigger("x"));
}

// Places the right hand on a goal from inside the IK pass.
class HandPlacer : public Behaviour<HandPlacer>, public AnimatorIKListener {
public:
    glm::vec3 goal{0.0f};
    glm::quat goalRotation{1, 0, 0, 0};
    float weight = 1.0f;
    // One entry per call, so its size counts the calls and its values show the layers passed in.
    std::vector<int> layers;
    // The call is recorded before the animator is looked up, so it counts even when there is
    // nothing to place. Goals and weights are then written anew on each call.
    void OnAnimatorIK(int layerIndex) override {
        layers.push_back(layerIndex);
        auto* anim = gameObject().GetComponent<Animator>();
        if (!anim) return;
        anim->SetIKPosition(AvatarIKGoal::RightHand, goal);
        anim->SetIKRotation(AvatarIKGoal::RightHand, goalRotation);
        anim->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
        anim->SetIKRotationWeight(AvatarIKGoal::RightHand, weight);
    }
};

TEST_F(RenderModelTest, IKPassCallsListenersEachFrameAndBlendsTheHandByWeight) {
    GameObject& model = e.CreateObject("Model");
    // The offset separates world from local space: the hand rests at local x = 1 but world x = 11,
    // and the goals are given in world space.
    model.transform().localPosition = {10, 0, 0};
    auto& anim = model.AddComponent<Animator>();
    auto& placer = model.AddComponent<HandPlacer>();
    auto& disabled = model.AddComponent<HandPlacer>();
    disabled.SetEnabled(false);
    GameObject& other = e.CreateObject("Other", &model);  // listeners elsewhere are not called
    auto& elsewhere = other.AddComponent<HandPlacer>();
    GameObject& hand = e.CreateObject("RightHand", &model);
    hand.transform().localPosition = {1, 0, 0};
    GameObject& leftHand = e.CreateObject("LeftHand", &model);
    leftHand.transform().localPosition = {-1, 0, 0};
    anim.rightHandBone = &hand;
    anim.leftHandBone = &leftHand;

    const glm::vec3 rest{11, 0, 0};
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    placer.goal = {10, 2, 0};
    placer.goalRotation = turn;
    // The position is rest + weight * (goal - rest). At 0.25, x = 11 - 0.25 = 10.75 and y = 0.25 *
    // 2 = 0.5. Running 0.5 straight after 1.0 also shows that blending starts from the rest pose,
    // not from last frame's result. A weight of 2 acts as 1.
    struct Case {
        float weight;
        glm::vec3 position;
    } cases[] = {{1.0f, {10, 2, 0}}, {0.5f, {10.5f, 1, 0}}, {0.25f, {10.75f, 0.5f, 0}}, {0.0f, rest}, {2.0f, {10, 2, 0}}};
    int frames = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        placer.weight = c.weight;
        Step();
        ++frames;
        EXPECT_EQ(static_cast<int>(placer.layers.size()), frames);
        ExpectNear(hand.transform().position(), c.position);
        glm::quat expected = glm::slerp(glm::quat(1, 0, 0, 0), turn, std::clamp(c.weight, 0.0f, 1.0f));
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(hand.transform().rotation(), expected)), 1.0f, 1e-4f);
        // The left hand has no weight and stays at rest.
        ExpectNear(leftHand.transform().position(), {9, 0, 0});
    }
    EXPECT_EQ(placer.layers.front(), 0);
    EXPECT_TRUE(disabled.layers.empty());
    EXPECT_TRUE(elsewhere.layers.empty());
    EXPECT_EQ(anim.GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);  // clamped

    // The rest pose follows the body: the blend starts from where the hand
    // would be without IK.
    placer.weight = 0.5f;
    // With the body at the origin the hand rests at (1, 0, 0), so half weight towards (10, 2, 0)
    // gives (5.5, 1, 0). A rest position remembered in world space would fail here.
    model.transform().localPosition = {0, 0, 0};
    Step();
    ExpectNear(hand.transform().position(), glm::mix(glm::vec3(1, 0, 0), placer.goal, 0.5f));
}

// ---------------------------------------------------------- particles ---

TEST_F(RenderModelTest, ParticlesBurstFlyAndDieAndLoopUntilStopped) {
    GameObject& fx = e.CreateObject("Fx");
    fx.transform().localPosition = {1, 2, 3};
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.burstCount = 12;
    ps.startSpeed = 3.0f;
    ps.startLifetime = 0.5f;
    ps.duration = 0.25f;
    ps.startColor = {1, 0.5f, 0, 1};
    EXPECT_FALSE(ps.isPlaying());

    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    // The burst is emitted inside Play itself, before any frame has run. The particles therefore
    // still sit exactly at the emitter, with full start speed in their own directions.
    ASSERT_EQ(ps.particleCount(), 12);
    for (const Particle& p : ps.particles()) {
        ExpectNear(p.position, {1, 2, 3});
        EXPECT_NEAR(glm::length(p.velocity), 3.0f, 1e-4f);
        EXPECT_EQ(p.color, ps.startColor);
    }
    ps.Play();  // inside its cycle: no second burst
    EXPECT_EQ(ps.particleCount(), 12);
    Step(6);  // 0.1 s
    // 3 units per second for 0.1 s gives 0.3 in a straight line, as gravity was left at its
    // default.
    for (const Particle& p : ps.particles()) EXPECT_NEAR(glm::distance(p.position, glm::vec3(1, 2, 3)), 0.3f, 1e-3f);
    // Particles stay where they were emitted when the emitter moves.
    fx.transform().localPosition = {50, 0, 0};
    Step();
    EXPECT_LT(glm::distance(ps.particles()[0].position, glm::vec3(1, 2, 3)), 1.0f);
    // That makes 37 frames, about 0.62 s, beyond both the 0.25 s cycle and the 0.5 s lifetime.
    Step(30);  // past the cycle and the lifetime
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());

    // Looping: a burst per cycle until Stop; what is out then dies out.
    ps.looping = true;
    // Long enough for the particles of both bursts to be alive together, so the count is 12 + 12 =
    // 24.
    ps.startLifetime = 2.0f;
    ps.Play();
    Step(16);  // 0.27 s: one more cycle began
    EXPECT_EQ(ps.particleCount(), 24);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    // Another 0.5 s would have crossed further cycle starts if Stop had not ended them, while the
    // particles, at most 0.77 s old, are well within their 2 s.
    Step(30);
    EXPECT_EQ(ps.particleCount(), 24);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

// Zero start speed leaves gravity as the sole cause of motion. The gravity field is a multiplier
// of 9.81, so 0.5 s gives a velocity of about -4.9 and a fall of about 1.2, which the position
// check bounds loosely.
TEST_F(RenderModelTest, GravityPullsParticlesDown) {
    auto& ps = e.CreateObject("Fx").AddComponent<ParticleSystem>();
    ps.burstCount = 3;
    ps.startSpeed = 0.0f;
    ps.gravity = 1.0f;
    ps.startLifetime = 5.0f;
    ps.Play();
    Step(30);
    for (const Particle& p : ps.particles()) {
        EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
        EXPECT_LT(p.position.y, -1.0f);
    }
}

TEST_F(RenderModelTest, EffectCopiedOutOfAHiddenChildPlaysWhereItIsShown) {
    // Playing and showing must work in either order, on a copy as well as on the original once it
    // is taken out of its parent.
    enum class How { PlayThenShow, ShowThenPlay, DetachOriginal };
    for (How how : {How::PlayThenShow, How::ShowThenPlay, How::DetachOriginal}) {
        SCOPED_TRACE(static_cast<int>(how));
        GameObject& seat = e.CreateObject("Seat");
        seat.transform().localPosition = {0, 0, 5};
        GameObject& effect = e.CreateObject("DieEffect", &seat);
        auto& tplPs = effect.AddComponent<ParticleSystem>();
        tplPs.burstCount = 5;
        tplPs.startLifetime = 1.0f;
        effect.SetActive(false);

        GameObject* fx = nullptr;
        if (how == How::DetachOriginal) {
            fx = &effect;
            // Detached before the seat is destroyed below, so the effect does not go with it. As a
            // root, its local position is then also its world position.
            effect.SetParent(nullptr);
            effect.transform().localPosition = {4, 0, 0};
        } else {
            fx = &e.Instantiate(effect, nullptr, {4, 0, 0}, glm::quat(1, 0, 0, 0));
        }
        auto* ps = fx->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        EXPECT_FALSE(ps->isPlaying());
        if (how == How::PlayThenShow) {
            // The object is still inactive here. The request must survive until it is shown, since
            // five particles are expected after the next frame.
            ps->Play();
            fx->SetActive(true);
        } else {
            fx->SetActive(true);
            ps->Play();
        }
        if (how != How::DetachOriginal) {
            EXPECT_EQ(tplPs.particleCount(), 0);  // the original stays idle
        }
        e.Destroy(seat);
        Step();
        // Fatal on mismatch, because the checks below index the first particle.
        ASSERT_EQ(ps->particleCount(), 5);
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_LT(glm::distance(ps->particles()[0].position, glm::vec3(4, 0, 0)), 0.1f);
        EXPECT_GT(glm::distance(ps->particles()[0].position, glm::vec3(4, 0, 0)), 0.0f);  // simulated

        // Hiding a playing effect stops and clears it.
        fx->SetActive(false);
        EXPECT_FALSE(ps->isPlaying());
        EXPECT_EQ(ps->particleCount(), 0);
        e.Destroy(*fx);
        Step();
    }
}

// A copy takes over the settings but not the running state: neither the playing flag nor the live
// particles come along.
TEST_F(RenderModelTest, CopyOfAPlayingEffectStartsStoppedUnlessPlayOnAwake) {
    auto& ps = e.CreateObject("Fx").AddComponent<ParticleSystem>();
    ps.Play();
    auto* copy = e.Instantiate(ps.gameObject()).GetComponent<ParticleSystem>();
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->particleCount(), 0);
    // The flag is set on the source after it began playing, so it matters to the next copy alone.
    // That copy emits its burst within Instantiate, with no frame in between.
    ps.playOnAwake = true;
    ps.burstCount = 4;
    copy = e.Instantiate(ps.gameObject()).GetComponent<ParticleSystem>();
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_EQ(copy->particleCount(), 4);
}

// ---------------------------------------------------------- 3D text ---

TEST_F(RenderModelTest, TextMeshIsAColouredGraphicThatTakesNoPresses) {
    GameObject& label = e.CreateObject("Name");
    auto& text = label.AddComponent<TextMesh>();
    text.text = "Player";
    text.characterSize = 0.5f;
    text.fontSize = 30;
    EXPECT_FALSE(text.raycastTarget);
    // The expected height is a tenth of characterSize * fontSize: 0.5 * 30 / 10 = 1.5.
    EXPECT_FLOAT_EQ(text.LineHeight(), 1.5f);
    // The same tween call that recolours renderers must find the text on this object and write its
    // colour. The copy made afterwards then starts with the tweened value.
    Tweens::Color(label, {0, 1, 0, 1}, 0.1f);
    Step(10);
    EXPECT_EQ(text.GetColor(), glm::vec4(0, 1, 0, 1));
    auto* copy = e.Instantiate(label).GetComponent<TextMesh>();
    EXPECT_EQ(copy->text, "Player");
    EXPECT_EQ(copy->color, glm::vec4(0, 1, 0, 1));
}

}  // namespace
