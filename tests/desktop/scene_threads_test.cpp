// The real scenes drawn by two renderers, each into its own window and with
// motion drawn at half size as in the game's window: one on the caller's
// thread alone drawing every mesh each time, one sharing its rows among seven
// more and drawing only what moves over its kept picture of what stands
// still. Every picture along a match, a capture match, the league screen with
// its spinning globe and a visit of the treasure room and the shop must be
// the same, in motion and still, at both window sizes.
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "autoplay/autoplay.h"
#include "assembly/capture_scene.h"
#include "assembly/game_scene.h"
#include "app/runtime.h"
#include "desktop_fixture.h"
#include "platform/desktop/input_script.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/temp_dir.h"

using namespace desktop_test;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kStride = 15;          // frames stepped between pictures
constexpr int kPictures = 160;       // 40 s of the scene
using Scene = engine::Engine::SceneDefinition (*)(const std::filesystem::path&);

struct SceneCase {
    const char* name;
    Scene scene;
    bool autoplay;  // the autoplayer plays the match (the title needs a press)
    bool league;    // opens the league screen from the title and stays there
    const char* script = nullptr;  // a script file of presses along the run, with coins and keys to spend
};

// The treasure room offered over the title (three keys held), three chests,
// then the shop: an unlock with its draw, a tab change and another.
constexpr const char* kVisit = QS_SOURCE_DIR "/tools/scripts/shop_and_room_visit.txt";

// A player at the league's rank presses the title's league control.
void OpenLeague(engine::Engine& e) {
    for (int i = 0; i < 30; ++i) e.Step(kFrame);
    glm::vec2 at;
    ASSERT_TRUE(engine::desktop::FindPressPoint(e, "LeagueButton", at));
    engine::Input::QueuePointerDown(at);
    e.Step(kFrame);
    engine::Input::QueuePointerUp(at);
}

struct ThreadsCase {
    SceneCase scene;
    int width, height;
    friend void PrintTo(const ThreadsCase& c, std::ostream* os) {
        *os << c.scene.name << " at " << c.width << " x " << c.height;
    }
};

class PicturesWhateverTheThreads : public ::testing::TestWithParam<ThreadsCase> {};

TEST_P(PicturesWhateverTheThreads, AlongTheScene) {
    const ThreadsCase& c = GetParam();
    TempDir data;
    AppOptions o;
    o.dataDir = data.path().string();
    o.contentDir = QS_SOURCE_DIR "/content";
    o.seed = 3;
    o.headless = c.scene.league;  // the league's chrono on the run's own clock
    Runtime runtime(o);
    if (c.scene.league) engine::PlayerPrefs::SetInt("Rank", 6);
    if (c.scene.script) {
        engine::PlayerPrefs::SetInt("TotalCurrencyKey", 2000);
        engine::PlayerPrefs::SetInt("CurrentTreasureKeyNumber", 3);
    }
    engine::Engine& e = runtime.engine();
    e.SetSceneDefinition(c.scene.scene(runtime.contentDir()));
    e.LoadScene();
    if (c.scene.league) OpenLeague(e);
    Offscreen alone(c.width, c.height, 0), shared(c.width, c.height, 7);
    alone.renderer().SetHalfResolutionMotion(true);
    alone.renderer().SetKeepStillPicture(false);
    shared.renderer().SetHalfResolutionMotion(true);
    AutoPlayer player(1, 70, 3);
    engine::desktop::ScriptPlayer script(c.scene.script ? engine::desktop::LoadInputScript(c.scene.script)
                                                        : engine::desktop::ParseInputScript(""));
    double now = 0.0;
    int halfSize = 0;
    for (int picture = 0; picture < kPictures; ++picture) {
        for (int i = 0; i < kStride; ++i) {
            if (c.scene.autoplay && !player.done()) player.BeforeFrame(e);
            now += kFrame;
            script.Feed(e, now);
            e.Step(kFrame);
        }
        Picture a = alone.Render(e), b = shared.Render(e);
        halfSize += alone.renderer().worldAtHalfResolution();
        ASSERT_TRUE(a.pixels == b.pixels) << c.scene.name << " picture " << picture;
    }
    if (!script.problems().empty()) ADD_FAILURE() << script.problems().front();
    EXPECT_GT(halfSize, 0) << "no picture in motion";
    if (!c.scene.league) {
        EXPECT_LT(halfSize, kPictures) << "no still picture";  // the globe never stops
    }
}

const SceneCase kMatch{"match", GameScene, true, false};
const SceneCase kCapture{"capture", CaptureScene, false, false};
const SceneCase kLeague{"league", GameScene, false, true};
const SceneCase kVisitShops{"rooms", GameScene, false, false, kVisit};

INSTANTIATE_TEST_SUITE_P(EveryScene, PicturesWhateverTheThreads,
                         ::testing::Values(ThreadsCase{kMatch, 540, 960}, ThreadsCase{kMatch, 1080, 1920},
                                           ThreadsCase{kCapture, 540, 960}, ThreadsCase{kCapture, 1080, 1920},
                                           ThreadsCase{kLeague, 540, 960}, ThreadsCase{kLeague, 1080, 1920},
                                           ThreadsCase{kVisitShops, 540, 960}, ThreadsCase{kVisitShops, 1080, 1920}),
                         [](const ::testing::TestParamInfo<ThreadsCase>& info) {
                             return std::string(info.param.scene.name) + "_" + std::to_string(info.param.width);
                         });

}  // namespace
