// The real game drawn offscreen, checked where a player looks: the title's
// play control, a question with its four answers and the reveal, the typed
// question's keyboard, and the success panel after a won match. The game runs
// in-process on a fresh saved game with a fixed seed, one fixed 1/60 s step
// a frame, driven through the same presses and keys a person uses.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "app/game_identity.h"
#include "app/autoplay.h"
#include "app/content.h"
#include "app/game_scene.h"
#include "match/qa.h"
#include "app/runtime.h"
#include "desktop_fixture.h"
#include "match/game_manager.h"
#include "match/success_panel.h"
#include "platform/desktop/input_script.h"
#include "platform/input.h"
#include "platform/temp_dir.h"
#include "screens/input_button_answer.h"
#include "screens/manage_keyboard.h"

using namespace engine;
using game::kReferenceResolution;
using namespace desktop_test;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint64_t kSeed = 3;
constexpr int kMaxFrames = 60 * 240;  // far beyond a whole match

Pixel ToPixel(glm::vec4 c) {
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
}

class GameScreens : public ::testing::Test {
protected:
    void SetUp() override {
        AppOptions o;
        o.dataDir = data.path().string();
        o.contentDir = QS_SOURCE_DIR "/content";
        o.seed = kSeed;
        runtime = std::make_unique<Runtime>(o);
        game().SetSceneDefinition(GameScene(runtime->contentDir()));
        game().LoadScene();
    }
    void TearDown() override { runtime.reset(); }

    Engine& game() { return runtime->engine(); }
    GameManager* director() { return GameManager::instance.get(); }
    glm::vec4 HudColor(const std::string& path) const { return content.Color("hud", path, glm::vec4(-1.0f)); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            if (autoplay) autoplay->BeforeFrame(game());
            game().Step(kFrame);
        }
    }
    // Steps until `done` holds; false when it never did within the limit.
    bool StepUntil(const std::function<bool()>& done, int limit = kMaxFrames) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Steps until the object is shown in full: active, on the screen, at its
    // full size and still for a while (its slide or pop-in is over).
    bool StepUntilShown(const std::string& name) {
        glm::vec2 lastAt(1e9f), lastSize(0.0f);
        int still = 0;
        return StepUntil([&] {
            GameObject* o = game().Find(name);
            auto* r = o ? o->GetComponent<RectTransform>() : nullptr;
            glm::vec2 at, size = r ? r->CanvasSize() : glm::vec2(0.0f);
            bool shown = r && desktop::FindPressPoint(game(), name, at) && glm::all(glm::lessThan(glm::abs(at), kReferenceResolution * 0.5f)) &&
                         glm::all(glm::greaterThanEqual(size, r->sizeDelta * 0.99f));
            still = shown && at == lastAt && size == lastSize ? still + 1 : 0;
            lastAt = at;
            lastSize = size;
            return still >= 20;
        });
    }
    // Presses and releases at the object's centre, as a finger would.
    void Press(const std::string& name) {
        glm::vec2 at;
        ASSERT_TRUE(desktop::FindPressPoint(game(), name, at)) << name;
        Input::QueuePointerDown(at);
        Step();
        Input::QueuePointerUp(at);
        Step(6);
    }
    RectTransform& Rect(const std::string& name) {
        GameObject* o = game().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<RectTransform>();
    }
    // The object's centre in pixels of the last picture, moved by a share of
    // its half size (so a point beside its text can be read).
    glm::vec2 At(const std::string& name, glm::vec2 share = glm::vec2(0.0f)) {
        RectTransform& r = Rect(name);
        return screen.Pixel(r.CanvasCenter() + share * r.CanvasSize() * 0.5f);
    }
    // Inked pixels in the object's rectangle: those unlike the given colour.
    int Ink(const Picture& pic, const std::string& name, Pixel background) {
        RectTransform& r = Rect(name);
        float s = screen.renderer().viewport().scale;
        return pic.CountDifferent(At(name), r.CanvasSize() * 0.5f * s * 0.9f, background, 24);
    }
    void ExpectColour(const Picture& pic, glm::vec2 at, Pixel expected, const std::string& what, int tolerance = 6) {
        Pixel got = pic.at(at);
        EXPECT_TRUE(Near(got, expected, tolerance)) << what << ": got " << Show(got) << ", expected " << Show(expected);
    }
    // Autoplay answering every question right, from the title on.
    void PlayRight() { autoplay = std::make_unique<AutoPlayer>(1, 100, kSeed); }

    TempDir data;
    Content content = Content::Load(QS_SOURCE_DIR "/content");
    Offscreen screen;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<AutoPlayer> autoplay;
};

TEST_F(GameScreens, TitleShowsThePlayControlOverTheStudioWithoutStrayMarks) {
    ASSERT_TRUE(StepUntilShown("PlayButton"));
    Picture pic = screen.Render(game());
    ExpectColour(pic, At("PlayButton", {-0.85f, 0.0f}), ToPixel(HudColor("style/colors/play")), "play control");
    EXPECT_GT(Ink(pic, "PlayButton", ToPixel(HudColor("style/colors/play"))), 200) << "its caption";
    // The studio shows between the title band and the name row: many colours.
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 300; y < 560; y += 4)
        for (int x = 0; x < pic.width; x += 4) colours.insert({pic.at(x, y).r, pic.at(x, y).g, pic.at(x, y).b});
    EXPECT_GT(colours.size(), 20u) << "the 3D studio";
    // No thin line of its own down the middle: in a flat column of the
    // picture the middle pixel agrees with its neighbours.
    int lone = 0;
    for (int x = pic.width / 2 - 3; x <= pic.width / 2 + 3; ++x)
        for (int y = 0; y < pic.height; ++y)
            if (pic.at(x - 1, y) == pic.at(x + 1, y) && !Near(pic.at(x, y), pic.at(x - 1, y), 24)) ++lone;
    EXPECT_LT(lone, 8) << "pixels unlike both neighbours near the middle column";
}

TEST_F(GameScreens, QuestionShowsItsTextAndFourAnswersThenRevealsTheGoodOne) {
    ASSERT_TRUE(StepUntilShown("PlayButton"));
    Press("PlayButton");
    ASSERT_TRUE(StepUntil([&] { return director() && director()->questionDisplay && director()->currentQuestion; }));
    ASSERT_TRUE(StepUntilShown("AnswerButton4_3"));
    ASSERT_TRUE(StepUntilShown("QuestionText"));
    ASSERT_EQ(director()->currentQuestion->index, 0) << "seed " << kSeed << " opens with the first record";
    Picture pic = screen.Render(game());
    EXPECT_GT(Ink(pic, "QuestionText", ToPixel(HudColor("style/colors/card"))), 500) << "the question's words";
    const Json& colours = content.File("hud")["gameplay"]["answers"]["colors"];
    std::string good;
    for (int slot = 0; slot < 4; ++slot) {
        std::string name = "AnswerButton4_" + std::to_string(slot);
        glm::vec4 c;
        ASSERT_TRUE(Content::ParseColor(colours[slot], c));
        ExpectColour(pic, At(name, {-0.9f, 0.0f}), ToPixel(c), name + " beside its text");
        EXPECT_GT(Ink(pic, name, ToPixel(c)), 150) << name << ": its answer";
        if (game().Find(name)->GetComponent<InputButtonAnswer>()->goodAnswer) good = name;
    }
    ASSERT_FALSE(good.empty());
    EXPECT_EQ(game().Find(good)->GetComponentInChildren<Text>()->text, "Tokyo");

    Press(good);
    const glm::vec4 success = HudColor("gameplay/answers/success");
    Image* image = game().Find(good)->GetComponent<InputButtonAnswer>()->image.get();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Near(ToPixel(image->color), ToPixel(success), 1); })) << "no reveal";
    pic = screen.Render(game());
    ExpectColour(pic, At(good, {-0.9f, 0.0f}), ToPixel(success), "the good answer after the reveal");
    for (int slot = 0; slot < 4; ++slot) {
        std::string name = "AnswerButton4_" + std::to_string(slot);
        if (name == good) continue;
        EXPECT_FALSE(Near(pic.at(At(name, {-0.9f, 0.0f})), ToPixel(success), 12)) << name << " is not the good one";
    }
}

TEST_F(GameScreens, TypedQuestionShowsTheKeyboardAndTheWordTypedOnIt) {
    PlayRight();
    ASSERT_TRUE(StepUntil([&] { return director() && director()->questionDisplay && director()->typingActivate; }));
    autoplay.reset();  // from here the test types, on the screen's keys
    ASSERT_TRUE(StepUntilShown("KeyReturn"));
    Picture pic = screen.Render(game());
    const Pixel key = ToPixel(HudColor("keyboard/keyColor"));
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string name = std::string("Key_") + letter;
        glm::vec2 at = At(name);
        ASSERT_GE(at.y, 0.0f) << name;
        ASSERT_LT(at.y, pic.height) << name << " below the screen";
        ExpectColour(pic, At(name, {0.0f, -0.75f}), key, name + " under its letter");
        EXPECT_GT(Ink(pic, name, key), 20) << name << ": its letter";
    }
    ExpectColour(pic, At("KeyReturn", {-0.85f, 0.0f}), ToPixel(HudColor("style/colors/play")), "confirm key");
    const Pixel card = ToPixel(HudColor("style/colors/card"));
    const int blanks = Ink(pic, "TypedWordText", card);
    EXPECT_GT(blanks, 0) << "nothing typed yet: one blank per letter";

    const std::string word = director()->currentQuestion->goodAnswer;
    for (char c : word)
        if (std::isalpha(static_cast<unsigned char>(c))) Press(std::string("Key_") + char(std::toupper(c)));
    pic = screen.Render(game());
    EXPECT_GT(Ink(pic, "TypedWordText", card), blanks + 100) << "typed: " << word;
}

TEST_F(GameScreens, WinningAMatchShowsTheSuccessPanelWithItsCollectControl) {
    PlayRight();
    auto* panel = game().FindObjectOfType<Success_Panel>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(StepUntil([&] { return director() && director()->questionDisplay; })) << "the match starts";
    ASSERT_TRUE(StepUntil([&] { return panel->isActiveAndEnabled(); })) << "seed " << kSeed << ": the match is won";
    autoplay.reset();  // stay on the panel
    ASSERT_TRUE(StepUntilShown("CollectButton"));
    Picture pic = screen.Render(game());
    const Pixel play = ToPixel(HudColor("style/colors/play"));
    ExpectColour(pic, At("CollectButton", {-0.85f, 0.0f}), play, "collect control");
    EXPECT_GT(Ink(pic, "CollectButton", play), 200) << "its caption";
    ExpectColour(pic, At("SuccessBanner", {-0.9f, 0.0f}), play, "the win banner");
    EXPECT_GT(Ink(pic, "SuccessBanner", play), 300) << "its title";
}

}  // namespace
