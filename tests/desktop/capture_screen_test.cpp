// Capture mode drawn offscreen: the match opens by itself with the player
// in blue and the bots in red, the answer buttons over the lower half; with
// the answers hidden the lower half shows the studio alone.
#include <memory>

#include <gtest/gtest.h>

#include "assembly/capture_scene.h"
#include "assembly/content.h"
#include "app/runtime.h"
#include "desktop_fixture.h"
#include "match/player_script.h"
#include "platform/camera.h"
#include "platform/temp_dir.h"
#include "screens/capture/game_manager_ua.h"

using namespace engine;
using namespace desktop_test;

namespace {

class CaptureScreen : public ::testing::Test {
protected:
    void SetUp() override {
        AppOptions o;
        o.dataDir = data.path().string();
        o.contentDir = QS_SOURCE_DIR "/content";
        o.seed = 3;
        runtime = std::make_unique<Runtime>(o);
        game().SetSceneDefinition(CaptureScene(runtime->content()));
        game().LoadScene();
    }
    void TearDown() override { runtime.reset(); }
    Engine& game() { return runtime->engine(); }
    GameManager_UA& gm() { return *GameManager_UA::instance; }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) game().Step(1.0f / 60.0f);
    }
    // The pixel where the seat's model shows its head.
    Pixel HeadOf(const Picture& pic, PlayerScript& seat) {
        GameObject* head = nullptr;
        for (auto& part : seat.model3D->children())
            if (!head) head = FindIn(*part, "Head");
        EXPECT_NE(head, nullptr);
        if (!head) return {};
        const desktop::Viewport& vp = screen.renderer().viewport();
        const glm::vec3 v = Camera::main()->WorldToViewport(head->transform().position(), vp.size.x / vp.size.y);
        return pic.at(vp.origin + glm::vec2(v.x, 1.0f - v.y) * vp.size);
    }
    static GameObject* FindIn(GameObject& o, const std::string& name) {
        if (o.name == name) return &o;
        for (auto& c : o.children())
            if (GameObject* found = FindIn(*c, name)) return found;
        return nullptr;
    }
    // Beside the caption of the first answer button, where its colour shows.
    glm::vec2 BesideFirstAnswer() {
        auto* r = game().Find("AnswerButton4_0", true)->GetComponent<RectTransform>();
        return screen.Pixel(r->CanvasCenter() - glm::vec2(0.85f * r->CanvasSize().x * 0.5f, 0.0f));
    }
    // Ten seconds in: the camera at the match pose, the first question up.
    Picture QuestionShot() {
        Step(600);
        return screen.Render(game());
    }

    TempDir data;
    Offscreen screen;
    std::unique_ptr<Runtime> runtime;
};

Pixel FirstSlotColour() {
    const glm::vec4 c = Content::Load(QS_SOURCE_DIR "/content").Color("hud", "gameplay/answers/colors/0", {});
    return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f), 255};
}

bool Dominant(Pixel p, int channel) {
    for (int c = 0; c < 3; ++c)
        if (c != channel && p[channel] < p[c] + 60) return false;
    return true;
}

TEST_F(CaptureScreen, ThePlayerIsBlueAndTheBotsRedWithTheAnswersBelow) {
    Picture pic = QuestionShot();
    EXPECT_TRUE(Dominant(HeadOf(pic, *gm().player), 2)) << Show(HeadOf(pic, *gm().player));
    for (auto& bot : gm().opponent) EXPECT_TRUE(Dominant(HeadOf(pic, *bot), 0)) << Show(HeadOf(pic, *bot));
    // The four answer buttons' slot colours fill the lower half.
    EXPECT_EQ(pic.CountDifferent(BesideFirstAnswer(), {4.0f, 4.0f}, FirstSlotColour(), 10), 0);
}

TEST_F(CaptureScreen, WithoutRecolouringOrAnswersTheModelsKeepTheirLookAndTheFloorShows) {
    gm().activateMatUA = false;
    gm().HideAnswer = true;
    Picture pic = QuestionShot();
    const Pixel face = HeadOf(pic, *gm().player);
    EXPECT_FALSE(Dominant(face, 2)) << Show(face);
    EXPECT_GT(face.r, face.b) << "skin: " << Show(face);
    EXPECT_GT(pic.CountDifferent(BesideFirstAnswer(), {4.0f, 4.0f}, FirstSlotColour(), 10), 60)
        << "no button there";
}

}  // namespace
