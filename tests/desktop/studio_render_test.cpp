// The 3D pass read from the scene's components: depth order, lights and
// unlit materials, a floor reaching behind the camera, particles and 3D text.
#include <gtest/gtest.h>

#include "desktop_fixture.h"

using namespace engine;
using namespace desktop_test;

namespace {

class StudioRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        e.LoadScene();
        camera = &e.CreateObject("Camera").AddComponent<Camera>();
        camera->backgroundColor = kBackgroundColor;
    }
    Picture Render() {
        e.Step(1.0f / 60.0f);
        return screen.Render(e);
    }
    glm::vec2 Middle() { return screen.renderer().viewport().center(); }
    Engine e;
    Camera* camera = nullptr;
    Offscreen screen;
};

TEST_F(StudioRenderTest, NearerObjectsCoverFartherOnesWhateverTheSceneOrder) {
    for (bool nearFirst : {true, false}) {
        Engine fresh;
        fresh.LoadScene();
        fresh.CreateObject("Camera").AddComponent<Camera>();
        auto add = [&](const char* name, float z, glm::vec4 c) { AddMesh(fresh, name, Mesh::Cube, {0, 0, z}, glm::vec3(1), c); };
        if (nearFirst) add("Near", 4, {0, 1, 0, 1});
        add("Far", 8, {1, 0, 0, 1});
        if (!nearFirst) add("Near", 4, {0, 1, 0, 1});
        fresh.Step(1.0f / 60.0f);
        Pixel got = screen.Render(fresh).at(Middle());
        EXPECT_GT(got.g, 100) << "near cube created " << (nearFirst ? "first" : "last") << ": " << Show(got);
        EXPECT_EQ(got.r, 0) << Show(got);
    }
}

TEST_F(StudioRenderTest, SceneLightShadesLitMaterialsAndUnlitOnesKeepTheirColour) {
    auto& lit = AddMesh(e, "Lit", Mesh::Quad, {0, 0, 5}, glm::vec3(2), {1, 1, 1, 1});
    auto& light = e.CreateObject("Light").AddComponent<Light>();
    light.ambient = 0.2f;
    light.intensity = 0.8f;
    struct Case {
        const char* what;
        glm::vec3 lightEuler;  // the light shines along its forward axis
        bool unlit;
        int expected;          // grey level of the quad, which faces the camera (-z)
    } cases[] = {
        {"light from the camera's side", {0, 0, 0}, false, 255},
        {"light from behind the quad: ambient only", {0, 180, 0}, false, 51},
        {"light at 60 degrees", {0, 60, 0}, false, 153},
        {"unlit material ignores the light", {0, 180, 0}, true, 255},
    };
    for (const Case& c : cases) {
        light.transform().SetEulerAngles(c.lightEuler);
        lit.sharedMaterial()->unlit = c.unlit;
        Pixel got = Render().at(Middle());
        EXPECT_NEAR(got.r, c.expected, 2) << c.what << ": " << Show(got);
    }
}

TEST_F(StudioRenderTest, FloorReachingBehindTheCameraFillsTheLowerView) {
    camera->transform().localPosition = {0, 1, 0};
    AddMesh(e, "Floor", Mesh::Plane, {0, 0, 0}, glm::vec3(100, 1, 100), {0.5f, 0.5f, 0.5f, 1});
    Picture pic = Render();
    glm::vec2 m = Middle();
    Pixel floor = pic.at(int(m.x), 955);
    EXPECT_FALSE(Near(floor, kBackground)) << Show(floor);
    // One colour from the bottom edge up to near the horizon: no seams, no holes.
    EXPECT_EQ(pic.CountDifferent({m.x, 800}, {270, 150}, floor, 0), 0);
    EXPECT_TRUE(Near(pic.at(int(m.x), 100), kBackground));  // sky above the horizon
}

TEST_F(StudioRenderTest, ParticlesAndThreeDTextAreDrawnWhereTheyProject) {
    auto& fx = e.CreateObject("Sparks").AddComponent<ParticleSystem>();
    fx.transform().localPosition = {0, 0, 5};
    fx.startColor = {1, 1, 0, 1};
    fx.startSpeed = 0.0f;  // they stay on the emitter
    fx.startSize = 0.3f;
    fx.startLifetime = 10.0f;
    fx.Emit(3);
    auto& label = e.CreateObject("Name").AddComponent<TextMesh>();
    label.text = "BOT";
    label.transform().localPosition = {0, 2, 8};
    label.color = {1, 1, 1, 1};
    Picture pic = Render();
    Pixel spark = pic.at(Middle());
    EXPECT_TRUE(Near(spark, {255, 255, 0, 255})) << Show(spark);
    // The text's centre projects at 2/8 of the way up from the middle.
    glm::vec2 textAt = Middle();
    float up = 2.0f / 8.0f / std::tan(glm::radians(30.0f)) * 480.0f;
    int inked = pic.CountDifferent({textAt.x, textAt.y - up}, {60, 30}, kBackground);
    EXPECT_GT(inked, 50);
    label.SetEnabled(false);
    EXPECT_EQ(Render().CountDifferent({textAt.x, textAt.y - up}, {60, 30}, kBackground), 0);
}

TEST_F(StudioRenderTest, SeeThroughThingsAndTextBehindAnOpaqueObjectAreHidden) {
    // A translucent green quad and a text far behind a red cube that covers
    // the middle of the view, and a translucent blue quad in front of it.
    AddMesh(e, "Wall", Mesh::Cube, {0, 0, 6}, glm::vec3(2), {1, 0, 0, 1});
    AddMesh(e, "Behind", Mesh::Quad, {0, 0, 9}, glm::vec3(3), {0, 1, 0, 0.5f});
    auto& label = e.CreateObject("Hidden name").AddComponent<TextMesh>();
    label.text = "HIDDEN";
    label.transform().localPosition = {0, 0, 10};
    Picture wall = Render();
    Pixel red = wall.at(Middle());
    EXPECT_GT(red.r, 100) << Show(red);
    EXPECT_EQ(red.g, 0) << "what stands behind shows through: " << Show(red);
    EXPECT_EQ(wall.CountDifferent(Middle(), {20, 20}, red, 0), 0) << "the text behind shows through";

    // In front, a translucent quad blends once over every pixel it covers,
    // its diagonal included: the two triangles neither overlap nor leave a gap.
    AddMesh(e, "Front", Mesh::Quad, {0, 0, 4}, glm::vec3(1), {0, 0, 1, 0.5f});
    Picture front = Render();
    Pixel tinted = front.at(Middle());
    // Both faces look at the camera under the same light: blue as bright as the red.
    EXPECT_TRUE(Near(tinted, {red.r / 2, 0, red.r / 2, 255}, 2)) << Show(tinted);
    EXPECT_EQ(front.CountDifferent(Middle(), {50, 50}, tinted, 0), 0);
}

// A name longer than its plate is drawn smaller, within the width it is
// given; a short one keeps its size.
TEST_F(StudioRenderTest, ThreeDTextWiderThanItsMaximumShrinksToIt) {
    auto& label = e.CreateObject("Name").AddComponent<TextMesh>();
    label.text = "Christopherson";
    label.transform().localPosition = {0, 0, 8};
    label.color = {1, 1, 1, 1};
    // Inked columns of the picture's middle band.
    auto inkedWidth = [&] {
        Picture pic = Render();
        int left = pic.width, right = -1;
        for (int x = 0; x < pic.width; ++x)
            for (int y = int(Middle().y) - 40; y <= int(Middle().y) + 40; ++y)
                if (!Near(pic.at(x, y), kBackground, 24)) left = std::min(left, x), right = std::max(right, x);
        return right - left + 1;
    };
    const int natural = inkedWidth();
    const float pixelsPerUnit = 480.0f / (8.0f * std::tan(glm::radians(30.0f)));
    label.maxWidth = natural / pixelsPerUnit * 0.5f;  // half its natural width
    const int shrunk = inkedWidth();
    EXPECT_LE(shrunk, natural / 2 + 3);
    EXPECT_GT(shrunk, natural / 3) << "drawn smaller, not dropped";
    label.maxWidth = natural / pixelsPerUnit * 2.0f;
    EXPECT_EQ(inkedWidth(), natural) << "a text that fits keeps its size";
}

TEST_F(StudioRenderTest, WithoutACameraOnlyTheUiIsDrawnOnBlack) {
    camera->gameObject().SetActive(false);
    AddMesh(e, "Cube", Mesh::Cube, {0, 0, 5}, glm::vec3(2), {1, 0, 0, 1});
    Picture pic = Render();
    EXPECT_TRUE(Near(pic.at(Middle()), {0, 0, 0, 255}));
}

}  // namespace
