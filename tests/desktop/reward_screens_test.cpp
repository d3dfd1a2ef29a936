// The rewarded video and the consent window of the real game, drawn
// offscreen: the video covers the screen with its countdown, offers its close
// control only after the close delay and pays when watched to the end; the
// consent window asks, stores the answer and the settings show it.
#include <algorithm>
#include <filesystem>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "assembly/content.h"
#include "assembly/game_scene.h"
#include "app/runtime.h"
#include "desktop_fixture.h"
#include "match/game_manager.h"
#include "platform/services/web.h"
#include "services/gdpr_manager.h"
#include "platform/desktop/input_script.h"
#include "platform/input.h"
#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/temp_dir.h"
#include "platform/ui.h"
#include "platform/ui_event_system.h"

using namespace engine;
using namespace desktop_test;

namespace {

// Waits below are counted in frames of this fixed length, so 60 steps are one second of game time,
// however long the test itself takes to run.
constexpr float kFrame = 1.0f / 60.0f;

// Clamps before scaling, so a colour outside 0..1 cannot leave the byte range, and rounds to
// nearest: 0.5 gives 127.5, which becomes 128. The alpha of the input is ignored and comes out as
// 255.
Pixel ToPixel(glm::vec4 c) {
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
}

// A null button, a missing "Caption" child or one without a Text gives an empty string, so the
// result of Find can be passed in unchecked.
std::string CaptionOf(GameObject* button) {
    GameObject* caption = button ? button->FindChild("Caption") : nullptr;
    Text* text = caption ? caption->GetComponent<Text>() : nullptr;
    return text ? text->text : "";
}

class RewardScreens : public ::testing::Test {
protected:
    void Start(const std::string& consent = "", bool developer = false) {
        AppOptions o;
        o.developer = developer;
        o.dataDir = data.path().string();
        o.contentDir = QS_SOURCE_DIR "/content";
        o.seed = 3;
        o.consent = consent;
        runtime = std::make_unique<Runtime>(o);
        // The definition has to be in place before LoadScene builds from it.
        game().SetSceneDefinition(GameScene(runtime->content()));
        game().LoadScene();
    }
    // The game goes first, while the data folder it was given still exists.
    void TearDown() override { runtime.reset(); }
    Engine& game() { return runtime->engine(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) game().Step(kFrame);
    }
    // Shown and the topmost control at its centre, as a finger finds it.
    bool Pressable(const std::string& name) {
        GameObject* o = game().Find(name);
        auto* rect = o ? o->GetComponent<RectTransform>() : nullptr;
        auto* button = o ? o->GetComponent<Button>() : nullptr;
        // A control less than one canvas unit wide counts as not shown, even if its button is
        // interactable.
        if (!rect || !button || !button->IsInteractable() || rect->CanvasSize().x < 1.0f) return false;
        // The topmost hit may be a caption or picture inside the button, so the walk goes up the
        // parents to the nearest Button. If that is another button, or there is none (a plain
        // panel lying on top), the control is covered.
        for (GameObject* hit = game().events().RaycastTop(game(), rect->CanvasCenter()); hit; hit = hit->parent())
            if (Button* b = hit->GetComponent<Button>()) return b == button;
        return false;
    }
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more at the end, so one met by the last step still counts. It runs at least twice and must
    // have no side effects. The default limit is 1800 frames, 30 seconds of game time.
    bool StepUntil(const std::function<bool()>& done, int limit = 60 * 30) {
        for (int i = 0; i < limit && !done(); ++i) Step();
        return done();
    }
    // Down and up are queued on either side of a step, so the game sees them in different frames.
    // A press takes three frames in all, which the timing sums of the tests have to allow for. A
    // failed ASSERT here leaves only this function; the calling test carries on.
    void Press(const std::string& name) {
        glm::vec2 at;
        ASSERT_TRUE(desktop::FindPressPoint(game(), name, at)) << name;
        Input::QueuePointerDown(at);
        Step();
        Input::QueuePointerUp(at);
        Step(2);
    }
    // Passing true also finds objects that are inactive.
    Text* TextOf(const std::string& name) {
        GameObject* o = game().Find(name, true);
        return o ? o->GetComponent<Text>() : nullptr;
    }

    TempDir data;
    // The tests' own copy, read from the same folder as the game's, so expected texts, colours and
    // times follow the content files.
    Content content = Content::Load(QS_SOURCE_DIR "/content");
    Offscreen screen;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(RewardScreens, VideoCoversTheScreenCountsDownAndPaysWhenWatched) {
    Start();
    ASSERT_TRUE(StepUntil([&] { return Pressable("FreeCoinsButton"); })) << "a video becomes ready";
    // Read before the press, so the check at the end is on the amount added and not on the
    // starting balance.
    const int before = PlayerPrefs::GetInt("TotalCurrencyKey", 0);
    Press("FreeCoinsButton");
    Step(60);
    Picture pic = screen.Render(game());
    const Pixel background = ToPixel(content.Color("rewards", "video/trailers/0/background", glm::vec4(0.0f)));
    for (glm::vec2 corner : {glm::vec2(5.0f, 300.0f), glm::vec2(pic.width - 5.0f, pic.height - 300.0f)})
        EXPECT_TRUE(Near(pic.at(corner), background, 40)) << Show(pic.at(corner)) << " at " << corner.x;
    ASSERT_NE(TextOf("VideoCountdown"), nullptr);
    // rfind from position 0 is a prefix test; the seconds after it change with time.
    EXPECT_EQ(TextOf("VideoCountdown")->text.rfind("Reward in ", 0), 0u) << TextOf("VideoCountdown")->text;
    EXPECT_FALSE(Pressable("VideoCloseButton")) << "no close control before the close delay";
    EXPECT_FALSE(Pressable("PlayButton")) << "the video takes every press";

    const float closeDelay = content.Float("rewards", "ads/closeDelay", 5.0f);
    const float length = content.Float("rewards", "ads/videoLength", 12.0f);
    // About one second of video has already run. With a delay of 5 this is 240 + 6 frames, about
    // 309 since the button's release, just past the 300 of the delay.
    Step(static_cast<int>((closeDelay - 1.0f) * 60.0f) + 6);
    EXPECT_TRUE(Pressable("VideoCloseButton"));
    EXPECT_EQ(CaptionOf(game().Find("VideoCloseButton")), content.String("rewards", "video/closeEarlyText", ""))
        << "closing now earns nothing, and says so";
    // With a delay of 5 and a length of 12 this adds 420 + 60 frames, so the video's end is passed
    // by about a second.
    Step(static_cast<int>((length - closeDelay) * 60.0f) + 60);
    EXPECT_FALSE(Pressable("VideoCloseButton")) << "the video is over";
    Step(60);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCurrencyKey", 0), before + content.Int("rewards", "freeCurrency/amount", 100));
    EXPECT_EQ(PlayerPrefs::GetInt("MM_rewardedTotalCount", 0), 1);
}

// The game-over screen offers a new match for a video: watched, the scene
// reloads first and the fresh scene starts the match by itself.
TEST_F(RewardScreens, TheReplayVideoReloadsThenStartsANewMatch) {
    Start();
    ASSERT_TRUE(StepUntil([&] { return Pressable("FreeCoinsButton"); })) << "a video becomes ready";
    // After the reload this pointer is only compared with the new manager, not dereferenced.
    GameManager* first = GameManager::instance.get();
    ASSERT_NE(first, nullptr);
    first->StartGame();
    ASSERT_TRUE(StepUntil([&] { return game().Find("GameplayPanel", true)->activeInHierarchy(); }));
    first->GameOver();  // the match is lost
    ASSERT_TRUE(StepUntil([&] { return Pressable("ReplayVideoButton"); })) << "the offer shows";
    EXPECT_EQ(CaptionOf(game().Find("ReplayVideoButton")), content.String("hud", "gameOver/replayText", ""));

    // Taken before the press, since the reload may come within the frames that Press itself steps.
    const long loads = game().sceneLoadCount();
    Press("ReplayVideoButton");
    ASSERT_TRUE(StepUntil([&] { return game().sceneLoadCount() == loads + 1; })) << "the reward reloads the scene";
    Step(2);  // the fresh scene's first frames
    GameManager* fresh = GameManager::instance.get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
    ASSERT_TRUE(StepUntil([&] { return game().Find("GameplayPanel", true)->activeInHierarchy(); }, 60 * 10))
        << "the new match starts by itself";
    EXPECT_FALSE(game().Find("TitlePanel", true)->activeInHierarchy()) << "no stop on the title";
    EXPECT_TRUE(game().Find("PendingCoins", true)->activeInHierarchy()) << "a normal match shows its winnings";
    EXPECT_EQ(fresh->currentTurnIndex, 0);
    EXPECT_EQ(fresh->ScorePlayer(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("MM_rewardedTotalCount", 0), 1);
}

// The developer key M opens the mystery panel; with no gift on offer the
// panel ends in its exhausted path (a reload). Without --developer, M is a key.
TEST_F(RewardScreens, TheMysteryKeyOpensThePanelOnlyForADeveloper) {
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "developer" : "player");
        Start("", developer);
        Step(30);
        // Counted after the start, so the scene load made by Start is not taken for the key's
        // reload.
        const long loads = game().sceneLoadCount();
        LogCapture log;
        Input::QueueKeyDown(KeyCode::M);
        Step();
        Input::QueueKeyUp(KeyCode::M);
        Step(3);
        EXPECT_EQ(log.Contains("No more Mystery Gift to unlock"), developer);
        EXPECT_EQ(game().sceneLoadCount(), loads + (developer ? 1 : 0));
        // Without this, the next Start would construct the second Runtime while the first was
        // still alive, as the assignment destroys the old one last.
        runtime.reset();
    }
}

TEST_F(RewardScreens, ConsentWindowAsksStoresTheAnswerAndTheSettingsShowIt) {
    Start("applies");
    ASSERT_TRUE(StepUntil([&] { return Pressable("ConsentAcceptButton"); })) << "the window is asked for";
    EXPECT_FALSE(Pressable("PlayButton")) << "the window is modal";
    Picture pic = screen.Render(game());
    GameObject* card = game().Find("ConsentCard");
    ASSERT_NE(card, nullptr);
    const glm::vec2 inside = screen.Pixel(card->GetComponent<RectTransform>()->CanvasCenter() + glm::vec2(400.0f, 0.0f));
    EXPECT_TRUE(Near(pic.at(inside), ToPixel(content.Color("hud", "style/colors/card", glm::vec4(1.0f))), 12));
    EXPECT_TRUE(Pressable("ConsentLearnMoreButton"));
    // "Learn more" opens the privacy page shipped with the game.
    ASSERT_TRUE(GDPRManager::Instance);
    const std::string page = GDPRManager::Instance->privacyPolicyUrl;
    // The canonical path has no ".." or links left to upset the comparison. It begins with a
    // slash, so the address has three after "file:".
    EXPECT_EQ(page, "file://" + std::filesystem::weakly_canonical(QS_SOURCE_DIR "/docs/privacy.html").string());
    EXPECT_TRUE(engine::DesktopBrowser::IsWebUrl(page));

    Press("ConsentRefuseButton");
    // The stored answer is 2 for refused and 1 for accepted; 0 is the default read when nothing is
    // stored.
    EXPECT_EQ(PlayerPrefs::GetInt("Key_ConsentUserResponse", 0), 2);
    EXPECT_FALSE(Pressable("ConsentAcceptButton"));
    ASSERT_TRUE(StepUntil([&] { return Pressable("SettingsButton"); }));
    Press("SettingsButton");
    ASSERT_TRUE(StepUntil([&] { return Pressable("ConsentSettingButton"); }));
    // The same object is read again after the second answer, so its caption must change in place,
    // without the settings being reopened.
    GameObject* entry = game().Find("ConsentSettingButton");
    EXPECT_EQ(CaptionOf(entry), content.String("rewards", "consent/deniedText", "NO"));
    Press("ConsentSettingButton");
    ASSERT_TRUE(StepUntil([&] { return Pressable("ConsentAcceptButton"); })) << "the answer can be changed";
    Press("ConsentAcceptButton");
    EXPECT_EQ(PlayerPrefs::GetInt("Key_ConsentUserResponse", 0), 1);
    Step(2);
    EXPECT_EQ(CaptionOf(entry), content.String("rewards", "consent/givenText", "YES"));
}

}  // namespace
