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

#include "assembly/game_identity.h"
#include "autoplay/autoplay.h"
#include "assembly/content.h"
#include "assembly/game_scene.h"
#include "director/qa.h"
#include "app/runtime.h"
#include "desktop_fixture.h"
#include "economy/currency_manager.h"
#include "match/element_grid.h"
#include "match/game_manager.h"
#include "match/player_script.h"
#include "match/success_panel.h"
#include "platform/desktop/input_script.h"
#include "platform/desktop/text_cache.h"
#include "platform/desktop/text_fit.h"
#include "match/question_manager.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/log_capture.h"
#include "platform/player_prefs.h"
#include "platform/text_mesh.h"
#include "platform/temp_dir.h"
#include "screens/button_hint.h"
#include "screens/controller_focus.h"
#include "screens/gameplay_panel.h"
#include "screens/input_button_answer.h"
#include "services/settings.h"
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
        game().SetSceneDefinition(GameScene(runtime->content()));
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
    // A key or a gamepad button pressed and let go, as a person does.
    void Key(KeyCode key) {
        Input::QueueKeyDown(key);
        Step();
        Input::QueueKeyUp(key);
        Step(3);
    }
    void Pad(GamepadButton button) {
        game().input().queuedButtons.emplace_back(button, true);
        Step();
        game().input().queuedButtons.emplace_back(button, false);
        Step(3);
    }
    bool Active(const std::string& name) {
        GameObject* o = game().Find(name);
        return o && o->activeInHierarchy();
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
    // Plays right up to the typed question, then hands the keys to the test.
    bool ReachTheTypedQuestion() {
        PlayRight();
        if (!StepUntil([&] { return director() && director()->questionDisplay && director()->typingActivate; }))
            return false;
        autoplay.reset();
        return StepUntilShown("KeyReturn");
    }

    // Where a world point shows in a picture of `width` pixels: the 3D view
    // spans the canvas's height, and the whole width of a landscape window.
    glm::vec2 WorldPixel(Offscreen& on, glm::vec3 world, int width) {
        const desktop::Viewport& vp = on.renderer().viewport();
        const float viewW = std::max(float(width), vp.size.x);
        const glm::vec2 origin(width > vp.size.x ? 0.0f : vp.origin.x, vp.origin.y);
        glm::vec3 v = Camera::main()->WorldToViewport(world, viewW / vp.size.y);
        return origin + glm::vec2(v.x * viewW, (1.0f - v.y) * vp.size.y);
    }
    static GameObject* FindUnder(GameObject& o, const std::string& name) {
        if (o.name == name) return &o;
        for (auto& c : o.children())
            if (GameObject* found = FindUnder(*c, name)) return found;
        return nullptr;
    }
    std::vector<PlayerScript*> Contestants() {
        std::vector<PlayerScript*> all{director()->player.get()};
        for (auto& bot : director()->opponent) all.push_back(bot.get());
        return all;
    }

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
    // The good button shows the record's good answer, whatever the bank opens with.
    EXPECT_EQ(game().Find(good)->GetComponentInChildren<Text>()->text, director()->currentQuestion->goodAnswer);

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

// Each bot's card wears a pulsing frame while the bot thinks and loses it as
// the bot buzzes; once the player has answered, the reveal follows quickly.
TEST_F(GameScreens, EachBotShowsItIsThinkingUntilItBuzzesAndTheWaitAfterTheAnswerIsShort) {
    ASSERT_TRUE(StepUntilShown("PlayButton"));
    Press("PlayButton");
    ASSERT_TRUE(StepUntilShown("AnswerButton4_0"));
    auto bots = director()->opponent;
    ASSERT_EQ(bots.size(), 2u);
    ASSERT_TRUE(StepUntil([&] { return bots[0]->isReflection && bots[1]->isReflection; }));
    Step(2);
    Picture pic = screen.Render(game());
    for (auto& bot : bots) {
        ASSERT_TRUE(bot->thinkingCue);
        EXPECT_TRUE(bot->thinkingCue->activeInHierarchy());
        // The rim shows beside the card, in the cue's colour (the pulse dims it).
        auto& rect = *bot->thinkingCue->GetComponent<RectTransform>();
        const glm::vec2 rim = screen.Pixel(rect.CanvasCenter() + glm::vec2(0.0f, rect.CanvasSize().y * 0.5f - 3.0f));
        EXPECT_FALSE(Near(pic.at(rim), pic.at(rim + glm::vec2(0.0f, -20.0f)), 30)) << Show(pic.at(rim));
    }
    EXPECT_FALSE(director()->player->thinkingCue) << "the player's card has no cue";

    // The player answers at once: the bots re-draw their short times.
    Press("AnswerButton4_0");
    const int answeredAt = game().clock().frameCount;
    ASSERT_TRUE(StepUntil([&] { return director()->currentTurnIndex >= 1; })) << "the reveal";
    const float wait = float(game().clock().frameCount - answeredAt) * kFrame;
    EXPECT_LT(wait, 3.2f) << "the bots follow the player's answer quickly";
    for (auto& bot : bots) EXPECT_FALSE(bot->thinkingCue->activeInHierarchy()) << "gone once it buzzed";

    // The next question is marked current on every seat, and the marks of
    // the first settle in their cells as filled cells with a big glyph.
    ASSERT_TRUE(StepUntil([&] { return director()->questionDisplay; }));
    Step(150);
    for (PlayerScript* seat : Contestants()) {
        SCOPED_TRACE(seat->name());
        ASSERT_GE(seat->listElement.size(), 2u);
        EXPECT_EQ(seat->listElement[1]->currentState, ElementGrid::State::current);
        GameObject* mark = nullptr;
        for (const char* state : {"validate", "wrong"})
            if (GameObject* m = seat->listElement[0]->gameObject().FindChild(state); m && m->transform().localScale.x > 0.5f)
                mark = m;
        ASSERT_NE(mark, nullptr) << "the first question's mark";
        GameObject* settled = mark->FindChild(ElementGrid::kSettledName);
        ASSERT_NE(settled, nullptr);
        EXPECT_NEAR(settled->transform().localScale.x, 1.0f, 1e-3f);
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

// A match that ends with the typed question leaves the keyboard free for the
// end screens: the arrows show the focus on the panel's control and Return
// presses it (collect after a win, continue after a loss).
TEST_F(GameScreens, AfterTheTypedQuestionTheKeyboardWorksTheEndScreens) {
    struct Case {
        int accuracy;
        const char* control;
    } cases[] = {{100, "CollectButton"}, {0, "RestartButton"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        autoplay = std::make_unique<AutoPlayer>(1, c.accuracy, kSeed);
        ASSERT_TRUE(StepUntil([&] { return director() && director()->typingActivate; })) << "the typed question";
        ASSERT_TRUE(StepUntil([&] { return game().Find(c.control) && game().Find(c.control)->activeInHierarchy(); }));
        autoplay.reset();
        ASSERT_TRUE(StepUntilShown(c.control));
        EXPECT_FALSE(director()->typingActivate) << "the typed question is over";
        Key(KeyCode::DownArrow);
        auto* focus = game().FindObjectOfType<ControllerFocus>();
        ASSERT_TRUE(focus->shown());
        ASSERT_NE(focus->focused(), nullptr);
        EXPECT_EQ(focus->focused()->gameObject().name, c.control);
        const long loads = game().sceneLoadCount();
        Key(KeyCode::Return);
        EXPECT_TRUE(StepUntil([&] { return game().sceneLoadCount() > loads; }, 60 * 3)) << "Return pressed it";
    }
}

// A controller player answers the typed question on the screen's keys: the
// pad moves the focus over them and A types the focused letter.
TEST_F(GameScreens, ThePadTypesTheTypedQuestionOnTheScreensKeys) {
    PlayRight();
    ASSERT_TRUE(StepUntil([&] { return director() && director()->typingActivate; }));
    autoplay.reset();
    ASSERT_TRUE(StepUntilShown("KeyReturn"));
    Pad(GamepadButton::DPadDown);
    auto* focus = game().FindObjectOfType<ControllerFocus>();
    ASSERT_NE(focus->focused(), nullptr);
    const std::string key = focus->focused()->gameObject().name;
    ASSERT_EQ(key.rfind("Key_", 0), 0u) << key;
    Pad(GamepadButton::A);
    Step(3);
    EXPECT_EQ(director()->wordTyping, key.substr(4)) << "A typed the focused letter";
}

// The title's name field lets keyboard and controller players out: the key
// that ends the edit does not start it again, B ends it too, and Escape ends
// it with the old name.
TEST_F(GameScreens, TheNameFieldEditEndsWithReturnAOrBAndEscapeKeepsTheOldName) {
    struct Case {
        const char* what;
        std::function<void()> start, end;
        std::string nameAfter;
    } cases[] = {
        {"Return", [&] { Key(KeyCode::Return); }, [&] { Key(KeyCode::Return); }, "PlayerEd"},
        {"A then A", [&] { Pad(GamepadButton::A); }, [&] { Pad(GamepadButton::A); }, "PlayerEdEd"},
        {"A then B", [&] { Pad(GamepadButton::A); }, [&] { Pad(GamepadButton::B); }, "PlayerEdEdEd"},
        {"Escape", [&] { Key(KeyCode::Return); }, [&] { Key(KeyCode::Escape); }, "PlayerEdEdEd"},
    };
    ASSERT_TRUE(StepUntilShown("PlayButton"));
    auto* focus = game().FindObjectOfType<ControllerFocus>();
    auto* field = game().Find("NameField")->GetComponent<InputField>();
    ASSERT_EQ(field->text, "Player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        focus->Focus(game().Find("NameField")->GetComponent<Button>());
        c.start();
        ASSERT_TRUE(field->focused) << "the edit starts";
        Input::QueueText("Ed");
        Step();
        c.end();
        Step(10);
        EXPECT_FALSE(field->focused) << "the edit is over and did not start again";
        EXPECT_EQ(field->text, c.nameAfter);
        EXPECT_EQ(PlayerPrefs::GetString("NamePlayer", ""), c.nameAfter);
        EXPECT_FALSE(Active("PauseOverlay"));
        EXPECT_FALSE(Active("SettingsOverlay"));
    }
}

// Back (Escape, a phone's back button, the pad's B) closes what is on top,
// and on the bare title asks whether to quit; it never pauses there.
TEST_F(GameScreens, BackClosesTheTopOverlayAndOnTheTitleAsksToQuit) {
    ASSERT_TRUE(StepUntilShown("PlayButton"));
    const std::function<void()> backs[] = {[&] { Key(KeyCode::Escape); }, [&] { Pad(GamepadButton::B); }};
    for (const auto& back : backs) {
        Press("SettingsButton");
        ASSERT_TRUE(Active("SettingsOverlay"));
        back();
        Step(2);
        EXPECT_FALSE(Active("SettingsOverlay")) << "back closed the settings";
        EXPECT_FALSE(Active("QuitOverlay")) << "and did nothing else";
        back();
        Step(2);
        EXPECT_TRUE(Active("QuitOverlay")) << "on the title: quit?";
        EXPECT_FALSE(Active("PauseOverlay"));
        EXPECT_EQ(Time::timeScale(), 1.0f);
        back();
        Step(2);
        EXPECT_FALSE(Active("QuitOverlay")) << "back again: no";
        EXPECT_FALSE(game().quitRequested());
    }
    Press("ShopButton");
    ASSERT_TRUE(StepUntilShown("ShopBackButton"));
    Key(KeyCode::Escape);
    EXPECT_TRUE(StepUntilShown("PlayButton")) << "back left the shop";
    EXPECT_FALSE(Active("QuitOverlay"));
    Key(KeyCode::Escape);
    Step(2);
    Press("QuitYesButton");
    EXPECT_TRUE(game().quitRequested());
}

// In a match back pauses, the typed question included; once the last
// question is scored it no longer can, and on the success screen it
// collects the coins won instead of throwing them away.
TEST_F(GameScreens, BackPausesOnlyAMatchInPlayAndCollectsOnTheSuccessScreen) {
    PlayRight();
    ASSERT_TRUE(StepUntil([&] { return director() && director()->typingActivate; }));
    autoplay.reset();
    ASSERT_TRUE(StepUntilShown("KeyReturn"));
    ASSERT_TRUE(Input::typingText()) << "the typed question takes the letters";
    GameObject* pauseControl = game().Find("PauseButton");
    ASSERT_NE(pauseControl, nullptr);
    EXPECT_TRUE(pauseControl->GetComponent<Button>()->IsInteractable());
    EXPECT_EQ(GroupAlpha(*pauseControl), 1.0f) << "the pause control shows while the match plays";
    Key(KeyCode::Escape);
    ASSERT_TRUE(Active("PauseOverlay")) << "Escape pauses the typed question too";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Key(KeyCode::Q);
    EXPECT_EQ(director()->wordTyping, "") << "the word waits behind the pause";
    Key(KeyCode::DownArrow);
    auto* focus = game().FindObjectOfType<ControllerFocus>();
    ASSERT_NE(focus->focused(), nullptr) << "the keys work the pause's card";
    EXPECT_EQ(focus->focused()->gameObject().name, "ResumeButton");
    Pad(GamepadButton::B);
    Step(2);
    EXPECT_FALSE(Active("PauseOverlay")) << "B goes on";
    for (char c : director()->currentQuestion->goodAnswer)
        if (std::isalpha(static_cast<unsigned char>(c))) Press(std::string("Key_") + char(std::toupper(c)));
    Press("KeyReturn");
    ASSERT_TRUE(StepUntil([&] { return director()->currentTurnIndex >= director()->countTurn; }));
    autoplay.reset();
    Key(KeyCode::Escape);
    EXPECT_FALSE(Active("PauseOverlay")) << "a finished match does not pause";
    EXPECT_FALSE(pauseControl->GetComponent<Button>()->IsInteractable()) << "nor does its pause control";
    EXPECT_LT(GroupAlpha(*pauseControl), 0.5f) << "which no longer shows";
    ASSERT_TRUE(StepUntilShown("CollectButton"));
    const int pending = CurrencyManager::Instance->TMPCurrency;
    ASSERT_GT(pending, 0);
    const long loads = game().sceneLoadCount();
    Key(KeyCode::Escape);
    EXPECT_FALSE(Active("PauseOverlay"));
    ASSERT_TRUE(StepUntil([&] { return game().sceneLoadCount() > loads; }, 60 * 3));
    EXPECT_EQ(PlayerPrefs::GetInt(CurrencyManager::CurrencyAmountKey, 0), pending) << "back collected the coins";
}

// The reveal as the player sees it: each contestant's own mark lands over
// that contestant (seat order, not card order), frames the head without
// covering the face, and carries a tick or a cross, not colour alone.
TEST_F(GameScreens, RevealFramesEachContestantWithItsOwnTickOrCrossAndLeavesTheFaceInView) {
    autoplay = std::make_unique<AutoPlayer>(1, 0, kSeed);  // the player is wrong: a cross over the player
    ASSERT_TRUE(StepUntil([&] { return director() && director()->currentTurnIndex >= 1; })) << "the first reveal";
    Step(15);  // landed (0.2 s), not yet flying into the grid (0.95 s)
    Picture pic = screen.Render(game());
    const float scale = screen.renderer().viewport().scale;
    int crosses = 0;
    for (PlayerScript* seat : Contestants()) {
        SCOPED_TRACE(seat->gameObject().name);
        ElementGrid& cell = *seat->listElement[0];
        const bool right = cell.currentState == ElementGrid::State::validate;
        ASSERT_TRUE(right || cell.currentState == ElementGrid::State::wrong);
        crosses += right ? 0 : 1;
        GameObject& mark = *cell.Marker(cell.currentState);
        auto& rect = *mark.GetComponent<RectTransform>();
        const glm::vec2 centre = screen.Pixel(rect.CanvasCenter()), half = rect.CanvasSize() * 0.5f * scale;
        GameObject* head = FindUnder(*seat->model3D, "Head");
        ASSERT_NE(head, nullptr);
        const glm::vec2 face = WorldPixel(screen, head->transform().position(), pic.width);
        EXPECT_LT(std::abs(face.x - centre.x), half.x * 0.5f) << "the mark is over its own contestant";
        EXPECT_LT(std::abs(face.y - centre.y), half.y * 0.8f);
        const Pixel colour = ToPixel(HudColor(right ? "marks/right" : "marks/wrong"));
        EXPECT_FALSE(Near(pic.at(face), colour, 40)) << "the face shows through: " << Show(pic.at(face));
        ExpectColour(pic, centre + glm::vec2(0.0f, -half.y * 0.93f), colour, "the frame's colour", 12);
        // The badge's glyph: white strokes on the mark's colour.
        auto& badge = *FindUnder(mark, "Badge")->GetComponent<RectTransform>();
        const glm::vec2 at = screen.Pixel(badge.CanvasCenter());
        const glm::vec2 bh = badge.CanvasSize() * 0.5f * scale * 0.8f;
        int white = 0;
        for (int y = int(at.y - bh.y); y <= int(at.y + bh.y); ++y)
            for (int x = int(at.x - bh.x); x <= int(at.x + bh.x); ++x) white += Near(pic.at(x, y), {255, 255, 255, 255}, 40);
        EXPECT_GT(white, 8) << "a tick or a cross";
    }
    EXPECT_GE(crosses, 1) << "the player's wrong answer";
}

// Names and ranks over the podiums are readable on a phone: a line at least
// 3 % of the screen's height, measured through the studio camera, and drawn
// that tall.
TEST_F(GameScreens, StudioLabelsAreAtLeastThreePercentOfTheScreenTall) {
    PlayRight();
    ASSERT_TRUE(StepUntil([&] {
        auto* gm = director();
        return gm && !gm->opponent.empty() && !gm->opponent[0]->namePlayerSave.empty() &&
               gm->opponent[0]->InfoPlayer->transform().localScale.x >= 1.0f;
    })) << "the bots revealed with their names";
    Step(6);
    Picture pic = screen.Render(game());
    const float screenH = screen.renderer().viewport().size.y;
    PlayerScript& bot = *director()->opponent[0];
    for (TextMesh* label : {bot.namePlayer.get(), bot.rankText.get()}) {
        SCOPED_TRACE(label->gameObject().name + ": " + label->text);
        const Transform& t = label->transform();
        const glm::vec3 up = t.up() * (label->LineHeight() * t.lossyScale().y * 0.5f);
        const glm::vec2 top = WorldPixel(screen, t.position() + up, pic.width);
        const glm::vec2 bottom = WorldPixel(screen, t.position() - up, pic.width);
        EXPECT_GE(bottom.y - top.y, 0.03f * screenH);
        // Its ink: rows around the label holding the text's colour.
        const Pixel ink = ToPixel(label->color);
        const glm::vec2 mid = (top + bottom) * 0.5f;
        int rows = 0;
        for (int y = int(top.y) - 4; y <= int(bottom.y) + 4; ++y) {
            bool any = false;
            for (int x = int(mid.x) - 120; x <= int(mid.x) + 120 && !any; ++x)
                any = x >= 0 && x < pic.width && Near(pic.at(x, y), ink, 40);
            rows += any;
        }
        EXPECT_GE(rows, int(0.02f * screenH)) << "the glyphs themselves";
    }
}

// A wrong typed word: the reveal shows the good answer under the keyboard's
// line, the question card makes way, and the player's bubble reads in front.
TEST_F(GameScreens, TypedRevealShowsTheGoodAnswer) {
    ASSERT_TRUE(ReachTheTypedQuestion());
    Press("Key_Q");
    Press("KeyReturn");
    ASSERT_TRUE(StepUntil([&] { return game().Find("TypedAnswer") && game().Find("TypedAnswer")->activeInHierarchy(); }));
    Step(40);  // the bubbles open and the card has left
    Picture pic = screen.Render(game());
    const std::string good = director()->currentQuestion->goodAnswer;
    std::string upper = good;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(game().Find("TypedAnswerText")->GetComponent<Text>()->text, upper);
    const Pixel card = ToPixel(HudColor("style/colors/card"));
    EXPECT_GT(Ink(pic, "TypedAnswerText", card), 150) << "the good answer is drawn";
    ExpectColour(pic, At("TypedAnswer", {-0.9f, 0.0f}), card, "its card");
    EXPECT_LE(game().Find("QuestionSlide")->transform().localPosition.x, -1000.0f) << "the card made way";
    PlayerScript& player = *director()->player;
    const glm::vec2 bubble = WorldPixel(screen, player.bulleTyping->transform().position(), pic.width);
    EXPECT_GT(pic.CountDifferent(bubble, {40, 10}, {255, 255, 255, 255}, 40), 20) << "the typed word in the bubble";
}

// The typed ending: the good answer shows in the good answer's colour even
// after a wrong word, the bubbles stay off every face, the reveal stays up as
// long as the designer's typed reveal time, and the bubbles are closed before
// the end screens come.
TEST_F(GameScreens, TypedEndingGivesTheRevealItsTimeAndKeepsTheBubblesOffFacesAndEndScreens) {
    ASSERT_TRUE(ReachTheTypedQuestion());
    Press("Key_Q");
    Press("KeyReturn");
    ASSERT_TRUE(StepUntil([&] { return Active("TypedAnswer"); }));
    const float revealAt = Time::time();
    EXPECT_EQ(game().Find("TypedAnswerText")->GetComponent<Text>()->color, HudColor("marks/right"))
        << "a wrong word still shows the good answer as good";
    Step(70);  // the bubbles are open and judged
    Picture pic = screen.Render(game());
    PlayerScript& player = *director()->player;
    GameObject& balloon = *FindUnder(*player.bulleTyping, "Balloon");
    const glm::vec3 c = balloon.transform().position(), half = balloon.transform().lossyScale() * 0.5f;
    const glm::vec2 lo = WorldPixel(screen, c - glm::vec3(half.x, half.y, 0.0f), pic.width);
    const glm::vec2 hi = WorldPixel(screen, c + glm::vec3(half.x, half.y, 0.0f), pic.width);
    for (PlayerScript* seat : Contestants()) {
        const glm::vec2 face = WorldPixel(screen, FindUnder(*seat->model3D, "Head")->transform().position(), pic.width);
        const bool inside = face.x > std::min(lo.x, hi.x) && face.x < std::max(lo.x, hi.x) &&
                            face.y > std::min(lo.y, hi.y) && face.y < std::max(lo.y, hi.y);
        EXPECT_FALSE(inside) << seat->gameObject().name << "'s face under the player's bubble";
    }
    ASSERT_TRUE(StepUntil([&] { return Active("ResultsBoardView"); }));
    EXPECT_GE(Time::time() - revealAt, director()->delayEndTyped - 0.6f) << "the reveal stays up";
    ASSERT_TRUE(StepUntil([&] { return Active("SuccessPanel") || Active("GameOverPanel"); }));
    Step(15);
    for (PlayerScript* seat : Contestants())
        EXPECT_EQ(seat->bulleTyping->transform().localScale.x, 0.0f) << seat->gameObject().name << "'s bubble is closed";
}

// The bank's longest question and answer and a name at the name limit fit
// their boxes at both window sizes: whole words on each line, the lines
// inside the box, at no less than the readable minimum.
TEST_F(GameScreens, TheLongestQuestionAnswerAndNameFitTheirBoxes) {
    ASSERT_TRUE(StepUntilShown("PlayButton"));
    std::string question, answer;
    const QuestionList& list = QuestionManager::instance->ListQuestionUS;
    for (size_t i = 0; i < list.size(); ++i) {
        const QAPtr qa = list.At(i);
        if (qa->question.size() > question.size()) question = qa->question;
        for (const std::string& a : qa->wrongAnswer)
            if (a.size() > answer.size()) answer = a;
        if (qa->goodAnswer.size() > answer.size()) answer = qa->goodAnswer;
    }
    ASSERT_GE(question.size(), 90u) << "the bank's longest question";
    const int limit = game().Find("NameField")->GetComponent<InputField>()->characterLimit;
    ASSERT_GT(limit, 0);
    const std::string name(static_cast<size_t>(limit), 'W');  // the widest letter, as many as the field takes
    struct Case {
        std::string object, text;
    } cases[] = {{"QuestionText", question}, {"QuestionPictureText", "Which element does this tile of the periodic table show?"}, {"AnswerButton4_0", answer}, {"AnswerButton2_0", answer},
                 {"NameText", name}, {"ResultNamePlayer", name}, {"ResultNameBot1", name}};
    desktop::TextCache cache;
    for (float scale : {0.5f, 1.0f}) {  // 540 x 960 and 1080 x 1920
        for (const Case& c : cases) {
            SCOPED_TRACE(c.object + " at " + std::to_string(scale));
            GameObject* o = FindUnder(*game().Find("HUD"), c.object);
            ASSERT_NE(o, nullptr);
            Text* text = o->GetComponent<Text>() ? o->GetComponent<Text>() : o->GetComponentInChildren<Text>(true);
            ASSERT_NE(text, nullptr);
            const glm::vec2 box = text->gameObject().GetComponent<RectTransform>()->sizeDelta * scale;
            const int designed = int(std::lround(text->fontSize * scale));
            const int least = int(std::lround(text->SmallestFontSize() * scale));
            EXPECT_GE(text->SmallestFontSize(), std::min(text->fontSize, Text::MinimumFontSize()));
            const int size = cache.Fit(c.text, designed, least, text->bold, int(std::lround(box.x)), int(box.y));
            EXPECT_GE(size, least);
            // Measured again with the font at the size drawn.
            TTF_Font* font = TTF_OpenFont(desktop::FontPath(text->bold), size);
            ASSERT_NE(font, nullptr);
            const desktop::MeasuredText m = desktop::MeasureText(font, c.text);
            TTF_CloseFont(font);
            const int lines = desktop::LinesAt(m, 1.0f, box.x);
            EXPECT_GT(lines, 0) << "a word wider than its box: " << size << " px, " << (m.paragraphs[0].empty() ? 0.f : m.paragraphs[0][0]) << " of " << box.x;
            EXPECT_LE((lines - 1) * m.lineSkip + size, box.y) << lines << " lines of " << size << " px";
        }
    }
}

// The BANK box holds any balance on one line inside the pill, at both window
// sizes: 1000 grouped, a million abbreviated.
TEST_F(GameScreens, TheBankShowsAnyBalanceOnOneLineInsideItsBox) {
    ASSERT_TRUE(StepUntilShown("PlayButton"));
    struct Case {
        int balance;
        std::string shown;
    } cases[] = {{480, "480"}, {1000, "1,000"}, {99999, "99,999"}, {1234567, "1.2M"}};
    desktop::TextCache cache;
    Text& text = *game().Find("CurrencyDisplayText")->GetComponent<Text>();
    const glm::vec2 size = text.gameObject().GetComponent<RectTransform>()->sizeDelta;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        CurrencyManager::Instance->UpdateCurrencyText(c.balance);
        EXPECT_EQ(text.text, c.shown);
        for (float scale : {0.5f, 1.0f}) {
            const glm::vec2 box = size * scale;
            const int least = int(std::lround(text.SmallestFontSize() * scale));
            const int px = cache.Fit(text.text, int(std::lround(text.fontSize * scale)), least, text.bold,
                                     int(std::lround(box.x)), int(box.y));
            TTF_Font* font = TTF_OpenFont(desktop::FontPath(text.bold), px);
            ASSERT_NE(font, nullptr);
            int w = 0, h = 0;
            TTF_SizeUTF8(font, text.text.c_str(), &w, &h);
            TTF_CloseFont(font);
            EXPECT_LE(w, box.x) << "one line, inside the box, at " << px << " px";
        }
    }
    // Drawn: the pill keeps the number within its rows (no second line).
    CurrencyManager::Instance->UpdateCurrencyText(1000);
    Step();
    Picture pic = screen.Render(game());
    RectTransform& pill = Rect("CurrencyDisplay");
    const float s = screen.renderer().viewport().scale;
    const glm::vec2 below = screen.Pixel(pill.CanvasCenter() - glm::vec2(0.0f, pill.CanvasSize().y * 0.5f + 12.0f));
    const Pixel ink = ToPixel(text.color);
    int stray = 0;
    for (int x = int(below.x - pill.CanvasSize().x * 0.5f * s); x < int(below.x + pill.CanvasSize().x * 0.5f * s); ++x)
        stray += Near(pic.at(x, int(below.y)), ink, 30);
    EXPECT_EQ(stray, 0) << "nothing of the number below the pill";
}

// Landscape: the studio runs to the window's edges, the UI keeps its canvas
// in the middle.
// On a phone taller than 9:16 the match's top bar stands at the top of the
// screen (hud.json "anchors"), not on the 9:16 canvas in the middle with a
// band of studio above it, and a finger on it there pauses the match; the
// answers stay with the studio.
TEST_F(GameScreens, TallWindowPutsTheMatchsTopBarAtTheTopWhereATapPauses) {
    Offscreen tall(540, 1170);  // 0.5 pixels per canvas unit: 210 canvas units above and below the 9:16 canvas
    PlayRight();
    ASSERT_TRUE(StepUntil([&] { return director() && director()->questionDisplay; }));
    ASSERT_TRUE(StepUntilShown("AnswerButton4_0"));
    autoplay.reset();
    const Picture portrait = screen.Render(game());
    const glm::vec2 inPortrait = At("PauseButton");
    const Picture pic = tall.Render(game());
    const desktop::Viewport& vp = tall.renderer().viewport();
    const glm::vec2 pause = vp.CanvasToPixel(Rect("PauseButton").CanvasCenter());
    EXPECT_NEAR(pause.y, inPortrait.y, 1.0f) << "as far from the window's top as in a 9:16 window";
    EXPECT_LT(pause.y, vp.origin.y) << "above the 9:16 canvas";
    ExpectColour(pic, pause + glm::vec2(0, 16), portrait.at(inPortrait + glm::vec2(0, 16)), "the pause button drawn there");
    const glm::vec2 answer = vp.CanvasToPixel(Rect("AnswerButton4_0").CanvasCenter());
    EXPECT_NEAR(answer.y, vp.origin.y + At("AnswerButton4_0").y, 1.0f)
        << "the answers keep their place over the studio";

    const glm::vec2 tap = vp.PixelToCanvas(glm::vec2(pause.x, inPortrait.y));  // a finger at the window's top
    Input::QueuePointerDown(tap);
    Step();
    Input::QueuePointerUp(tap);
    Step(6);
    EXPECT_TRUE(Active("PauseOverlay")) << "the tap at the top of the window pauses";
}

TEST_F(GameScreens, LandscapeWindowShowsTheStudioAcrossItsWidth) {
    Offscreen wide(1280, 720);
    PlayRight();
    ASSERT_TRUE(StepUntil([&] { return director() && director()->questionDisplay; }));
    ASSERT_TRUE(StepUntilShown("AnswerButton4_0"));
    Picture pic = wide.Render(game());
    for (int x : {4, pic.width - 5}) {
        int black = 0;
        for (int y = 0; y < pic.height; y += 8) black += Near(pic.at(x, y), {0, 0, 0, 255}, 4);
        EXPECT_EQ(black, 0) << "column " << x << ": no bar over the studio";
    }
    const glm::vec2 button = wide.Pixel(game().Find("AnswerButton4_0")->GetComponent<RectTransform>()->CanvasCenter());
    const desktop::Viewport& vp = wide.renderer().viewport();
    EXPECT_GT(button.x, vp.origin.x);
    EXPECT_LT(button.x, vp.origin.x + vp.size.x) << "the UI stays on its canvas";
}

// The settings' vibration switch has its pictures: opening and toggling it
// draws them, with no sprite error in the log.
TEST_F(GameScreens, SettingsDrawTheVibrationSwitchWithoutSpriteErrors) {
    ASSERT_TRUE(StepUntilShown("PlayButton"));
    LogCapture log;
    Press("SettingsButton");
    ASSERT_TRUE(StepUntilShown("VibrationToggle"));
    Picture on = screen.Render(game());
    Press("VibrationToggle");
    Step(10);
    Picture off = screen.Render(game());
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("sprite"), std::string::npos) << line.text;
    const Pixel playColour = ToPixel(HudColor("style/colors/play"));
    ExpectColour(on, At("VibrationToggle", {-0.6f, 0.0f}), playColour, "the switch, on", 12);
    EXPECT_FALSE(Near(off.at(At("VibrationToggle", {-0.6f, 0.0f})), playColour, 12)) << "off: another colour";
}

// The focus frame sits `margin + thickness / 2` outside the control's edge.
TEST_F(GameScreens, PadAndKeysMoveAVisibleFocusOverTheAnswersAndPressThem) {
    ASSERT_TRUE(StepUntilShown("PlayButton"));
    Press("PlayButton");
    ASSERT_TRUE(StepUntilShown("AnswerButton4_3"));
    Step(20);  // the answers become pressable
    auto* focus = game().FindObjectOfType<ControllerFocus>();
    ASSERT_NE(focus, nullptr);
    const Pixel frame = ToPixel(HudColor("focus/color"));
    auto frameAround = [&](const Picture& pic, const std::string& name) {
        RectTransform& r = Rect(name);
        const float out = focus->margin + focus->thickness * 0.5f;
        const glm::vec2 c = r.CanvasCenter(), h = r.CanvasSize() * 0.5f;
        int hits = 0;
        for (glm::vec2 p : {glm::vec2(c.x, c.y + h.y + out), glm::vec2(c.x, c.y - h.y - out),
                            glm::vec2(c.x - h.x - out, c.y), glm::vec2(c.x + h.x + out, c.y)})
            hits += Near(pic.at(screen.Pixel(p)), frame, 12);
        return hits;
    };
    Picture pic = screen.Render(game());
    EXPECT_EQ(frameAround(pic, "AnswerButton4_0"), 0) << "no focus before a controller is used";

    game().input().queuedButtons.emplace_back(GamepadButton::DPadDown, true);
    Step();
    pic = screen.Render(game());
    EXPECT_EQ(frameAround(pic, "AnswerButton4_0"), 4) << "the first press shows the focus on the first answer";
    game().input().queuedButtons.emplace_back(GamepadButton::DPadDown, false);
    Input::QueueKeyDown(KeyCode::RightArrow);
    Step();
    Input::QueueKeyUp(KeyCode::RightArrow);
    Step();
    pic = screen.Render(game());
    EXPECT_EQ(frameAround(pic, "AnswerButton4_0"), 0);
    EXPECT_EQ(frameAround(pic, "AnswerButton4_1"), 4) << "the arrow moved it right";

    // Button hints, then the 3 key presses the third answer.
    UserConfig::SetGamepadButtons(true);
    Step();
    pic = screen.Render(game());
    const Pixel badge = ToPixel(HudColor("gameplay/answers/hintColor"));
    for (int slot = 0; slot < 4; ++slot) {
        const std::string name = "AnswerButton4_" + std::to_string(slot);
        RectTransform& hint = *game().Find(name)->GetComponentInChildren<ButtonHint>()->hint->GetComponent<RectTransform>();
        ExpectColour(pic, screen.Pixel(hint.CanvasCenter() + glm::vec2(-0.4f, 0.4f) * hint.CanvasSize()), badge,
                     name + "'s hint");
    }
    UserConfig::SetGamepadButtons(false);
    Input::QueueKeyDown(KeyCode::Alpha3);
    Step();
    Input::QueueKeyUp(KeyCode::Alpha3);
    Step(3);
    auto* panel = game().FindObjectOfType<GamePlay_Panel>();
    EXPECT_EQ(game().Find("AnswerButton4_2")->GetComponent<Outline>()->effectColor, panel->couleurSelect);
    EXPECT_NE(game().Find("AnswerButton4_1")->GetComponent<Outline>()->effectColor, panel->couleurSelect);
    pic = screen.Render(game());
    EXPECT_EQ(frameAround(pic, "AnswerButton4_1"), 0) << "no focus once the answers are locked";
}

}  // namespace
