// The scene helpers: the shuffle's draws, the layouts of the two repeaters,
// the rotator and the follower on the simulated clock, the recursive layer
// and material changes, and the screenshot tool's names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log_capture.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/random.h"
#include "platform/render_model.h"
#include "platform/screen_capture.h"
#include "platform/temp_dir.h"
#include "scene_helpers/debug_screenshot_maker.h"
#include "scene_helpers/extender.h"
#include "scene_helpers/follow_player.h"
#include "scene_helpers/object_repeater.h"
#include "scene_helpers/rotation_script.h"

using engine::GameObject;

namespace {

// Checks the scene helpers by comparing their results with values worked out by hand. The shuffle
// tests reseed the shared random generator, so a run can be replayed draw for draw. The component
// tests use a fixture that loads an empty scene, adds objects to it and steps the engine frame by
// frame, so time is simulated and exact. The screenshot tests build on that fixture, with the data
// folder moved to a temporary one and a capture writer that records what it is given. The
// generator, the input queue and the writer are reached through static calls, so a test has to
// seed or reset them itself.
constexpr float kFrame = 1.0f / 60.0f;

// Measures the length of the difference, so small errors on several axes add up against one limit.
// A miss is reported and the test goes on.
void ExpectNear(glm::vec3 got, glm::vec3 want, const std::string& what = "") {
    EXPECT_LT(glm::distance(got, want), 1e-4f) << what << ": (" << got.x << ", " << got.y << ", " << got.z << ")";
}

// --- Shuffle ----------------------------------------------------------------

TEST(Shuffle, TwoItemsSwapHalfTheTime) {
    // A fixed seed gives the same draws on each run, so the statistical check below cannot fail
    // now and then by chance.
    engine::Random::InitState(5);
    // The standard deviation for 20000 fair throws is sqrt(20000 x 0.25), about 71, so the check
    // accepts from 9716 to 10284 swaps.
    constexpr int kRuns = 20000;
    int swapped = 0;
    for (int i = 0; i < kRuns; ++i) {
        std::vector<int> list{0, 1};
        Extender::Shuffle(list);
        // The list can only end as {0, 1} or {1, 0}, so a 1 in front means a swap; the comparison
        // adds 1 or 0.
        swapped += list[0] == 1;
    }
    // Four standard deviations of a fair coin over kRuns throws.
    EXPECT_NEAR(swapped, kRuns / 2, 4 * 71);
}

TEST(Shuffle, DrawsOneIndexInTheRestForEachPlaceButTheLast) {
    std::vector<int> list{0, 1, 2, 3, 4};
    // The same seed is set again before the draws made by hand, which must start from the same
    // generator state for the two lists to match.
    engine::Random::InitState(9);
    Extender::Shuffle(list);
    // The same draws made by hand: j in [i, n) for i = 0 .. n - 2.
    engine::Random::InitState(9);
    std::vector<int> expected{0, 1, 2, 3, 4};
    // The upper bound is exclusive and i itself may be drawn, which leaves the item in place. At i
    // = 3 the draw is 3 or 4; place 4 has nothing left to choose from and gets no draw.
    for (int i = 0; i < 4; ++i) std::swap(expected[i], expected[engine::Random::Range(i, 5)]);
    EXPECT_EQ(list, expected);
    const int next = engine::Random::Range(0, 1000);
    engine::Random::InitState(9);
    for (int i = 0; i < 4; ++i) engine::Random::Range(i, 5);
    EXPECT_EQ(engine::Random::Range(0, 1000), next) << "no draw beyond the n - 1 swaps";

    // Lists with no pair to swap: the calls must come back without reading outside the list, and
    // the single item must stay as it was.
    std::vector<int> empty, one{7};
    Extender::Shuffle(empty);
    Extender::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
}

// --- scene fixture ------------------------------------------------------------

class Helpers : public ::testing::Test {
protected:
    engine::Engine engine;
    void SetUp() override {
        // The scene definition builds nothing, so the objects in the scene are those the test
        // itself creates.
        engine.SetSceneDefinition([](engine::Engine&) {});
        engine.LoadScene();
    }
    // Advances the simulated clock by whole frames: Step(60) is one second whatever the real time
    // taken.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    GameObject& Obj(const std::string& name, GameObject* parent = nullptr) { return engine.CreateObject(name, parent); }
    // Positions are local to the parent and in child order, so comparing them with a list also
    // checks the order in which copies were made.
    std::vector<glm::vec3> ChildPositions(GameObject& o) {
        std::vector<glm::vec3> out;
        for (auto& c : o.children()) out.push_back(c->transform().localPosition);
        return out;
    }
};

// --- ObjectRepeater -------------------------------------------------------------

TEST_F(Helpers, RepeaterLaysOutColumnsWithTheirCopiesAbove) {
    // A CloneCount and the local positions expected for it, listed in the order the copies are
    // created.
    struct Case {
        glm::vec3 count;
        std::vector<glm::vec3> positions;
    };
    // With distances (3, 2, 5) a copy stands at x = 3 x column, y = 2 x level, z = 5 x row. Levels
    // run fastest, then columns, then rows: the third copy of the first case is column 0, level 2,
    // at (0, 4, 0).
    const Case cases[] = {
        // For each column: one copy at height 0, then two above it.
        {{2.0f, 3.0f, 1.0f}, {{0, 0, 0}, {0, 2, 0}, {0, 4, 0}, {3, 0, 0}, {3, 2, 0}, {3, 4, 0}}},
        // Counts compare as floats: 2.5 makes three columns.
        {{2.5f, 1.0f, 1.0f}, {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}}},
        // Rows along z are the outer loop.
        {{2.0f, 1.0f, 2.0f}, {{0, 0, 0}, {3, 0, 0}, {0, 0, 5}, {3, 0, 5}}},
    };
    auto& target = engine.CreateTemplate("Lamp");
    for (const Case& c : cases) {
        auto& row = Obj("Row");
        auto& r = row.AddComponent<ObjectRepeater>();
        r.Target = &target;
        r.CloneCount = c.count;
        r.DistanceBetweenClones = {3.0f, 2.0f, 5.0f};
        // Called directly with no frame stepped, so the copies must already be there when it
        // returns. The target, count and distances have to be set before it.
        r.CloneTarget();
        const auto got = ChildPositions(row);
        // Must stop the test on a mismatch, because the loop below uses the same index for both
        // lists and could read past the end of the shorter one.
        ASSERT_EQ(got.size(), c.positions.size()) << c.count.x << "," << c.count.y << "," << c.count.z;
        for (size_t i = 0; i < got.size(); ++i) ExpectNear(got[i], c.positions[i], "copy " + std::to_string(i));
        // Copies carry the template's plain name, with nothing appended to mark them as clones.
        for (auto& child : row.children()) EXPECT_EQ(child->name, "Lamp");
    }
}

TEST_F(Helpers, RepeatersRefuseAMissingTargetOrAnEmptyCount) {
    engine::LogCapture log;
    auto& target = engine.CreateTemplate("Lamp");
    auto& a = Obj("A").AddComponent<ObjectRepeater>();
    // No target has been set yet, which is the first refusal. The same component then gets one, so
    // the second call can fail on its count alone.
    a.CloneTarget();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Must Specify Target"));
    a.Target = &target;
    // One axis below 1 is enough to refuse the whole layout, even though X and Z are valid.
    a.CloneCount = {2.0f, 0.5f, 1.0f};
    a.CloneTarget();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Clone count must be at least 1 in X,Y,Z"));
    // Checked after both refused calls: neither may leave a partial set of copies behind.
    EXPECT_TRUE(a.gameObject().children().empty());

    auto& b = Obj("B").AddComponent<ObjectRepeaterRotation>();
    b.Target = &target;
    // This repeater takes a single whole number, so the smallest refused count is 0 and the
    // message names no axes.
    b.CloneCount = 0;
    b.CloneTarget();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Clone count must be at least 1"));
    EXPECT_TRUE(b.gameObject().children().empty());
}

TEST_F(Helpers, RotationRepeaterTurnsCopyIByIStepsLocallyOrInTheWorld) {
    auto& target = engine.CreateTemplate("Spoke");
    for (bool local : {true, false}) {
        SCOPED_TRACE(local ? "local" : "world");
        auto& fan = Obj("Fan");
        // The parent is turned so that a copy's local and world rotations differ. With an unturned
        // parent the two modes would give the same result and the test could not tell them apart.
        fan.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        auto& r = fan.AddComponent<ObjectRepeaterRotation>();
        r.Target = &target;
        r.CloneCount = 3;
        r.UseLocalEulerAngles = local;
        r.AngleBetweenClones = {0.0f, 0.0f, 30.0f};
        r.CloneTarget();
        ASSERT_EQ(fan.children().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            auto& t = fan.children()[i]->transform();
            // Copy 0 is not turned, copy 1 is turned 30 degrees about z and copy 2 is turned 60.
            const glm::quat want = engine::Transform::EulerToQuat({0.0f, 0.0f, 30.0f * i});
            const glm::quat got = local ? t.localRotation : t.rotation();
            // A quaternion and its negative are the same rotation, hence the absolute value. A dot
            // product above 0.9999 means the two are within about 1.6 degrees.
            EXPECT_GT(std::abs(glm::dot(got, want)), 0.9999f) << "copy " << i;
        }
    }
}

// --- RotationScript and FollowPlayer ------------------------------------------------

TEST_F(Helpers, RotatorSpinsAboutItsOwnAxesUnlessItSwings) {
    auto& spinner = Obj("Spinner");
    // The starting tilt makes the object's own y axis differ from the world's, so a turn about the
    // wrong one would show.
    spinner.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    spinner.AddComponent<RotationScript>().rotationSpeed = {0.0f, 60.0f, 0.0f};
    auto& swinger = Obj("Swinger");
    auto& swing = swinger.AddComponent<RotationScript>();
    // A large speed that must have no effect while pingPong is on; if it were applied, the y angle
    // would not stay at 0 below.
    swing.rotationSpeed = {0.0f, 1000.0f, 0.0f};
    swing.pingPong = true;
    swing.pingPongRotation = {0.0f, 0.0f, 40.0f};
    swing.pingPongTime = 1.0f;
    Step(60);  // one second, from the first frame on

    // The turn stands on the right of the product, so it is about the already tilted axes. 60
    // degrees a second for one second gives the 60.
    const glm::quat spun = engine::Transform::EulerToQuat({90.0f, 0.0f, 0.0f}) * engine::Transform::EulerToQuat({0.0f, 60.0f, 0.0f});
    EXPECT_GT(std::abs(glm::dot(spinner.transform().localRotation, spun)), 0.9999f);
    ExpectNear(swinger.transform().localEulerAngles(), {0.0f, 0.0f, 40.0f}, "far end of the swing");
    // pingPongTime is the length of one way, so a full swing out and back takes two seconds.
    Step(60);
    ExpectNear(swinger.transform().localEulerAngles(), {0.0f, 0.0f, 0.0f}, "back at rest");
}

TEST_F(Helpers, FollowerKeepsItsStartingOffsetClosingATenthEachPhysicsStep) {
    auto& target = Obj("Target");
    target.transform().localPosition = {0.0f, 0.0f, 10.0f};
    auto& cam = Obj("Follower");
    cam.transform().localPosition = {0.0f, 2.0f, 0.0f};
    cam.AddComponent<FollowPlayer>().player = &target;
    Step();  // starts: offset (0, -2, 10)
    // The target moves along x alone. With the offset kept, the follower heads for (10, 2, 0), so
    // its y and z must not change.
    target.transform().localPosition = {10.0f, 0.0f, 10.0f};
    Step(30);  // half a second: 25 physics steps of 0.02 s, give or take one
    const glm::vec3 at = cam.transform().position();
    EXPECT_NEAR(at.y, 2.0f, 1e-5f);
    EXPECT_NEAR(at.z, 0.0f, 1e-5f);
    // The gap left is 10 x 0.9^k after k steps.
    const float steps = std::log((10.0f - at.x) / 10.0f) / std::log(0.9f);
    // Solving for k must give a whole number if each step closes exactly a tenth of the gap. After
    // 25 steps the gap is 10 x 0.9^25, about 0.72, so the follower is near x = 9.28. The next
    // check allows 24 to 26 steps, since frames and physics steps do not line up.
    EXPECT_NEAR(steps, std::round(steps), 1e-3f);
    EXPECT_NEAR(steps, 25.0f, 1.0f);
}

// --- Extender hierarchy helpers ------------------------------------------------------

TEST_F(Helpers, LayerAndMaterialChangesReachEveryDescendantButNotTheRoot) {
    auto& root = Obj("Root");
    auto& mesh = Obj("Mesh", &root);
    // Has no renderer, so the material change has to pass through it without stopping to reach the
    // skinned object below.
    auto& empty = Obj("Empty", &root);
    auto& skinned = Obj("Skinned", &empty);
    // The root gets a renderer too, so that its unchanged material shows it was left out and not
    // merely unable to take one.
    for (GameObject* o : {&root, &mesh}) o->AddComponent<engine::MeshRenderer>();
    skinned.AddComponent<engine::SkinnedMeshRenderer>();
    auto red = engine::MakeMaterial("Red", {1, 0, 0, 1});

    auto& alone = Obj("Alone");
    // An object without children: there is no descendant to change, and its own layer stays.
    Extender::ChangeLayersRecursively(alone.transform(), "UI");
    EXPECT_EQ(alone.layer, "Default");

    Extender::ChangeLayersRecursively(root.transform(), "UI");
    Extender::ChangeMaterialRecursively(root.transform(), red);
    EXPECT_EQ(root.layer, "Default");
    for (GameObject* o : {&mesh, &empty, &skinned}) EXPECT_EQ(o->layer, "UI") << o->name;
    EXPECT_NE(root.GetComponent<engine::MeshRenderer>()->sharedMaterial(), red);
    EXPECT_EQ(mesh.GetComponent<engine::MeshRenderer>()->sharedMaterial(), red);
    EXPECT_EQ(skinned.GetComponent<engine::SkinnedMeshRenderer>()->sharedMaterial(), red);
}

// --- screenshot tool -------------------------------------------------------------------

TEST(ScreenshotName, CounterMinuteAndSecondFollowEachOtherUnpadded) {
    // Counter 0, minute 5 and second 7 are written one after the other as 057; padding would have
    // made it 00507.
    EXPECT_EQ(DEBUG_ScreenshotMaker::FileName("Studio", 0, 5, 7), "Screenshot_Studio_057.png");
    EXPECT_EQ(DEBUG_ScreenshotMaker::FileName("", 12, 30, 0), "Screenshot__12300.png");
}

TEST(ScreenshotName, ATakenNameGetsTheFirstFreeSuffix) {
    TempDir dir;
    // Nothing is in the folder yet, so the name comes back without a suffix.
    EXPECT_EQ(DEBUG_ScreenshotMaker::FreePath(dir.path(), "Screenshot_A_057.png"), dir / "Screenshot_A_057.png");
    // Real files are needed, since a name counts as taken by what is in the folder. With the plain
    // name and _1 in use, the search goes on to _2, placed before the extension.
    for (const char* taken : {"Screenshot_A_057.png", "Screenshot_A_057_1.png"}) std::ofstream(dir / taken) << "old";
    EXPECT_EQ(DEBUG_ScreenshotMaker::FreePath(dir.path(), "Screenshot_A_057.png"), dir / "Screenshot_A_057_2.png");
}

// Adds a temporary data folder and a recording writer to the scene fixture, so pressing the key
// runs the tool's whole path without a real screen.
class ScreenshotTool : public Helpers {
protected:
    TempDir data;
    std::vector<std::pair<std::filesystem::path, int>> writes;
    // The folder and the writer are set here, before a test creates the tool, so a capture finds
    // both in place.
    void SetUp() override {
        Helpers::SetUp();
        engine::DataFolder::SetPath(data.path());
        engine::ScreenCapture::SetWriter([this](const std::filesystem::path& p, int superSize, std::string&) {
            writes.emplace_back(p, superSize);
            // Leaves a real file behind, so that a second capture with the same name finds it
            // taken.
            std::ofstream(p) << "png";
            return true;
        });
    }
    // The writer holds a pointer to this fixture and is stored outside it, so it has to be removed
    // before the fixture is destroyed.
    void TearDown() override { engine::ScreenCapture::SetWriter(nullptr); }
    // Press and release go into separate frames, so the key is up again and a second call counts
    // as a new press.
    void PressF12() {
        engine::Input::QueueKeyDown(engine::KeyCode::F12);
        Step();
        engine::Input::QueueKeyUp(engine::KeyCode::F12);
        Step();
    }
};

TEST_F(ScreenshotTool, F12WritesNewFilesIntoTheScreenshotsFolderWithTheMultiplier) {
    engine::LogCapture log;
    auto& tool = Obj("Tool").AddComponent<DEBUG_ScreenshotMaker>();
    tool.screenshotName = "Cap";
    tool.superSizeScreenshot = 3;
    // Both presses fall in the same second most of the time: the second
    // file still gets a name of its own.
    PressF12();
    PressF12();
    // Stops here unless there are two writes, because both are indexed below.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_NE(writes[0].first, writes[1].first);
    for (auto& [path, superSize] : writes) {
        EXPECT_EQ(path.parent_path(), data / "screenshots");
        // rfind with position 0 matches at the start alone, so this is a prefix check; the digits
        // after it depend on when the test runs.
        EXPECT_EQ(path.filename().string().rfind("Screenshot_Cap_", 0), 0u) << path;
        EXPECT_EQ(superSize, 3);
    }
    EXPECT_EQ(tool.currentScreenshot, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Screenshot captured"));
}

TEST_F(ScreenshotTool, NoCaptureWhileATextIsTypedOrWithoutAScreen) {
    engine::LogCapture log;
    auto& tool = Obj("Tool").AddComponent<DEBUG_ScreenshotMaker>();
    engine::Input::SetTypingText(true);
    PressF12();
    // The flag is static and would otherwise still be set for what follows.
    engine::Input::SetTypingText(false);
    EXPECT_TRUE(writes.empty());

    // With no writer the capture fails. TakeScreenshot is called directly, so no key press is
    // involved in this half.
    engine::ScreenCapture::SetWriter(nullptr);
    tool.TakeScreenshot();
    EXPECT_FALSE(log.Contains("Screenshot captured")) << "a failed capture is not reported as taken";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no screen"));
}

}  // namespace
