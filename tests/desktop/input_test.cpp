// Window input to engine input: key codes, pointer positions in canvas units,
// touches, and the window's close button.
#include <gtest/gtest.h>

#include "platform/desktop/input_translator.h"
#include "platform/desktop/key_mapping.h"
#include "platform/engine.h"
#include "platform/ui.h"

using namespace engine;
using namespace engine::desktop;

namespace {

// Each row is checked on its own, and a failure prints SDL's name for the key beside the engine's.
// The mapping is not one to one: SDLK_ESCAPE and SDLK_AC_BACK both give Escape. Digits of the top
// row and of the keypad stay apart, as do the two Enter keys, and a key without an engine code
// must give None rather than a neighbouring value.
TEST(KeyMapping, SdlKeysMapToTheEngineEnumeration) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode expected;
    } cases[] = {
        {SDLK_a, KeyCode::A},           {SDLK_q, KeyCode::Q},           {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},      {SDLK_7, KeyCode::Alpha7},      {SDLK_RETURN, KeyCode::Return},
        {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_SPACE, KeyCode::Space},
        {SDLK_TAB, KeyCode::Tab},       {SDLK_DELETE, KeyCode::Delete}, {SDLK_MINUS, KeyCode::Minus},
        {SDLK_UP, KeyCode::UpArrow},    {SDLK_DOWN, KeyCode::DownArrow}, {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RALT, KeyCode::RightAlt}, {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},       {SDLK_KP_0, KeyCode::Keypad0},  {SDLK_KP_9, KeyCode::Keypad9},
        {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_HOME, KeyCode::Home}, {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_CAPSLOCK, KeyCode::CapsLock}, {SDLK_AC_BACK, KeyCode::Escape},  // a phone's back button
        // Keys the engine has no code for.
        {SDLK_F13, KeyCode::None},      {SDLK_VOLUMEUP, KeyCode::None}, {SDLK_EXCLAIM, KeyCode::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapSdlKey(c.sdl), c.expected) << SDL_GetKeyName(c.sdl) << " -> " << KeyName(MapSdlKey(c.sdl));
}

// Googletest builds a new fixture for each test, so the queues in the engine and the finger the
// translator is following never carry over from one test to the next.
class TranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Letterbox, which fits this reference into the output: 960 / 1920 gives
        // a scale of 0.5, so the view is 540 pixels wide and (1000 - 540) / 2 = 230 are left on
        // each side.
        Canvas::SetReferenceResolution({1080.0f, 1920.0f});  // the game's portrait screen
        e.LoadScene();
        viewport = Viewport::Letterbox({1000, 960});  // bars of 230 pixels at the sides
    }
    // perUnit is the number of pixels in one window unit, for mouse positions. The last argument
    // is the output size in pixels, which turns finger fractions into pixels; it has to match the
    // size given to Letterbox.
    void Send(const SDL_Event& ev, glm::vec2 perUnit = glm::vec2(1.0f)) {
        translator.Handle(ev, e, viewport, perUnit, glm::vec2(1000, 960));
    }
    // Motion and button events are different members of the SDL_Event union with their own
    // layouts, so the position must be written through the member that fits the type.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event ev{};
        ev.type = type;
        if (type == SDL_MOUSEMOTION) {
            ev.motion.x = x;
            ev.motion.y = y;
            ev.motion.which = which;
        } else {
            ev.button.x = x;
            ev.button.y = y;
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.which = which;
        }
        return ev;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = x;
        ev.tfinger.y = y;
        return ev;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode k, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.keysym.sym = k;
        ev.key.keysym.mod = mod;
        ev.key.repeat = repeat;
        return ev;
    }
    // The live queue, not a copy. The tests that read it never step the engine, so indices count
    // from the first event sent.
    std::vector<PointerEvent>& pointer() { return e.input().queuedPointer; }
    Engine e;
    Viewport viewport;
    InputTranslator translator;
};

// Pixel (230, 0) is 270 left of and 480 above the view's middle at (500, 480); divided by the
// scale of 0.5, with y turned upwards, that is (-540, 960).
TEST_F(TranslatorTest, MouseButtonAndMotionBecomePointerEventsInCanvasUnits) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 500, 480));  // the middle of the view
    Send(Mouse(SDL_MOUSEMOTION, 230, 0));        // its top-left corner
    Send(Mouse(SDL_MOUSEBUTTONUP, 770, 960));    // its bottom-right corner
    ASSERT_EQ(pointer().size(), 3u);
    EXPECT_EQ(pointer()[0].phase, PointerPhase::Down);
    EXPECT_EQ(pointer()[0].position, glm::vec2(0, 0));
    EXPECT_EQ(pointer()[1].phase, PointerPhase::Move);
    EXPECT_EQ(pointer()[1].position, glm::vec2(-540, 960));
    EXPECT_EQ(pointer()[2].phase, PointerPhase::Up);
    EXPECT_EQ(pointer()[2].position, glm::vec2(540, -960));
}

TEST_F(TranslatorTest, HighDensityWindowsScaleMouseCoordinatesToPixels) {
    // 250 * 2 = 500 and 240 * 2 = 480, the middle of the view.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 250, 240), glm::vec2(2.0f));  // window units are two pixels
    ASSERT_EQ(pointer().size(), 1u);
    EXPECT_EQ(pointer()[0].position, glm::vec2(0, 0));
}

TEST_F(TranslatorTest, FirstFingerDrivesThePointerAndMouseCopiesOfTouchesAreDropped) {
    Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 500, 480, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
    Send(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));                    // a second finger
    Send(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    Send(Finger(SDL_FINGERMOTION, 7, 0.77f, 0.5f));
    Send(Finger(SDL_FINGERUP, 7, 0.77f, 0.5f));
    // Of six events only the three from finger 7 remain. Were the mouse copy let through, one
    // touch would press twice.
    ASSERT_EQ(pointer().size(), 3u);
    EXPECT_EQ(pointer()[0].phase, PointerPhase::Down);
    EXPECT_EQ(pointer()[0].position, glm::vec2(0, 0));
    EXPECT_EQ(pointer()[1].phase, PointerPhase::Move);
    EXPECT_NEAR(pointer()[1].position.x, 540.0f, 1e-3f);  // 770 pixels: the right edge of the view
    EXPECT_EQ(pointer()[2].phase, PointerPhase::Up);
    // After the first finger lifted, a new touch is taken.
    Send(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f));
    // The three earlier events are still queued, so one more makes four.
    EXPECT_EQ(pointer().size(), 4u);
}

TEST_F(TranslatorTest, KeysGoDownAndUpOnceWhateverShiftAndRepeats) {
    Send(Key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT));
    Send(Key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, 1));  // auto-repeat
    Send(Key(SDL_KEYDOWN, SDLK_F13));                // unknown to the engine
    // Released without the shift modifier it was pressed with: the key must still be A, or it
    // would stay held.
    Send(Key(SDL_KEYUP, SDLK_a));
    auto& keys = e.input().queuedKeys;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], std::make_pair(KeyCode::A, true));
    EXPECT_EQ(keys[1], std::make_pair(KeyCode::A, false));
    // Leaves Return as the only key for the coming step to apply.
    e.input().queuedKeys.clear();
    Send(Key(SDL_KEYDOWN, SDLK_RETURN));
    e.Step(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));  // held after the frame applied it
}

TEST_F(TranslatorTest, ClosingTheWindowAsksTheEngineToQuit) {
    for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_WINDOWEVENT)}) {
        // A new engine for each type, so that the quit asked for by the first event cannot satisfy
        // the check for the second.
        Engine fresh;
        SDL_Event ev{};
        ev.type = type;
        // Read only for SDL_WINDOWEVENT, where it tells a close from other window changes;
        // SDL_QUIT carries no such field.
        ev.window.event = SDL_WINDOWEVENT_CLOSE;
        translator.Handle(ev, fresh, viewport, glm::vec2(1), glm::vec2(1000, 960));
        EXPECT_TRUE(fresh.quitRequested()) << type;
    }
}

}  // namespace
