// World-space labels turned towards the main camera, and the HUD camera swap.
#include "platform/camera.h"
#include "screen_scene.h"
#include "screens/ui_world_to_cam.h"

namespace {

// Places two labels and a main camera in a scene and checks that the labels follow the camera's
// direction, and that the controller keeps a camera handed to it. A normal label's forward is the
// opposite of the camera's, and inverse flips it to the same direction. Orientation is updated as
// frames pass, so Frames must run between turning the camera and checking.
struct WorldToCamTest : ScreenTest {
    engine::Camera* camera = nullptr;
    UIWorldToCam* facing = nullptr;
    UIWorldToCam* away = nullptr;
    UIController* ui = nullptr;

    void Build() {
        engine.SetSceneDefinition([this](engine::Engine& e) {
            camera = &e.CreateObject("Camera").AddComponent<engine::Camera>();
            camera->isMain = true;
            camera->transform().SetEulerAngles({20.0f, 30.0f, 0.0f});
            facing = &e.CreateObject("Label").AddComponent<UIWorldToCam>();
            away = &e.CreateObject("Back").AddComponent<UIWorldToCam>();
            away->inverse = true;
            ui = &MakeController(e, e.CreateObject("Canvas"));
        });
        engine.LoadScene();
        Frames(2);
    }
};

// One distance covers all three components, and the vector is printed on failure.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f) << a.x << "," << a.y << "," << a.z;
}

TEST_F(WorldToCamTest, ElementsTurnWithTheCameraEveryFrame) {
    Build();
    EXPECT_EQ(facing->mainCamera.get(), camera);
    ExpectNear(facing->transform().forward(), -camera->transform().forward());
    ExpectNear(away->transform().forward(), camera->transform().forward());
    // Turned after start-up, so a label oriented only once would fail after the next frame.
    camera->transform().SetEulerAngles({-10.0f, 200.0f, 0.0f});
    Frames(1);
    ExpectNear(facing->transform().forward(), -camera->transform().forward());
}

TEST_F(WorldToCamTest, NewHudCameraIsKeptAndLogged) {
    Build();
    auto& cam = engine.CreateObject("HudCam").AddComponent<engine::Camera>();
    engine::LogCapture log;
    ui->SetNewCameraHUD(&cam);
    EXPECT_EQ(ui->canvasCamera.get(), &cam);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "Cam :: HudCam"));
}

}  // namespace
