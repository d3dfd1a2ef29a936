// The controller focus over a small panel: which controls it can reach, how
// the arrows and the D-pad move it, what presses them, and when the
// keyboard's keys are left to the text being typed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "screens/back_navigation.h"
#include "screens/controller_focus.h"

using namespace engine;

namespace {

// SetUp builds the panel and runs one frame. Tests then queue input, step frames, and read the
// result from clicks, from Focused() or from the highlight. The raw pointers refer to objects of
// the engine's scene, so they are set only once the scene definition has run.
struct FocusScene : ::testing::Test {
    Engine engine;
    ControllerFocus* focus = nullptr;
    BackNavigation* back = nullptr;
    std::map<std::string, int> clicks;
    std::map<std::string, Button*> buttons;
    GameObject* overlay = nullptr;
    bool typedQuestion = false;

    // The listener counts presses under the button's own name. Reading clicks["x"] also inserts a
    // zero entry, so checks of clicks.empty() or clicks.size() must come after a clear() or before
    // lookups of other names.
    Button& MakeButton(GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size = {200, 100}) {
        auto& o = engine.CreateObject(name, &parent);
        o.transform().localPosition = glm::vec3(at, 0.0f);
        o.AddComponent<RectTransform>().sizeDelta = size;
        o.AddComponent<Image>();
        auto& b = o.AddComponent<Button>();
        b.AddListener([this, name] { ++clicks[name]; });
        buttons[name] = &b;
        return b;
    }

    void SetUp() override {
        // The typing flag is static and outlives a fixture, so it is reset both here and in
        // TearDown to keep one test's typing out of the next.
        Input::SetTypingText(false);
        Canvas::SetReferenceResolution({1080.0f, 1920.0f});
        engine.SetSceneDefinition([this](Engine& e) {
            auto& root = e.CreateObject("Canvas");
            root.AddComponent<RectTransform>().sizeDelta = {1080.0f, 1920.0f};
            root.AddComponent<Canvas>();
            // Two rows of two answers, a control far right, and hidden ones.
            MakeButton(root, "AnswerButton4_0", {-250, -400});
            MakeButton(root, "AnswerButton4_1", {250, -400});
            MakeButton(root, "AnswerButton4_2", {-250, -600});
            MakeButton(root, "AnswerButton4_3", {250, -600});
            MakeButton(root, "Title", {0, 300});
            MakeButton(root, "Locked", {0, 0}).interactable = false;
            // Positions count from the centre, so the screen ends at x = 540. This button spans
            // 900 to 1100 and lies wholly outside.
            MakeButton(root, "Away", {1000, 0});  // slid off the screen
            // This button and Hidden sit above Title, at 600 and 800 against 300. If either
            // counted as reachable, it would take the first focus from Title.
            MakeButton(root, "Shrunk", {0, 600}).gameObject().transform().localScale = glm::vec3(0.0f);
            MakeButton(root, "Hidden", {0, 800}).gameObject().SetActive(false);
            // A modal overlay covering the lower half, with its own close.
            overlay = &e.CreateObject("Overlay", &root);
            overlay->AddComponent<RectTransform>().sizeDelta = {1080, 960};
            // 960 high and centred on -480, the overlay spans y from -960 to 0. It covers the
            // answers at -400 and -600 but leaves Title at 300 free.
            overlay->transform().localPosition = {0, -480, 0};
            overlay->AddComponent<Image>();
            // As a child of the overlay, Close stands at -480 + 200 = -280 on the canvas, in front
            // of the image that covers the answers.
            MakeButton(*overlay, "Close", {0, 200});
            overlay->SetActive(false);

            auto& frame = e.CreateObject("Frame", &root);
            frame.AddComponent<RectTransform>();
            for (const char* edge : {"Top", "Bottom", "Left", "Right"}) {
                auto& side = e.CreateObject(edge, &frame);
                side.AddComponent<RectTransform>();
                // The frame lies around the focused control, so its edges take no raycasts.
                // Otherwise they could count as covering the control they mark.
                side.AddComponent<Image>().raycastTarget = false;
            }
            focus = &root.AddComponent<ControllerFocus>();
            focus->highlight = frame;
            back = &root.AddComponent<BackNavigation>();
            // The order is the preference: with the overlay open both are reachable, and Close
            // must win.
            back->backButtons = {"Close", "Title"};
            // The flag is read at each call, so a test can change typedQuestion after the scene is
            // built.
            focus->keyboardTyping = [this] { return typedQuestion; };
        });
        engine.LoadScene();
        Step();
    }
    void TearDown() override { Input::SetTypingText(false); }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
    }
    // Down and up are queued together, so one frame sees the whole press. A press that ends in a
    // tap needs one more Step() before its click is counted.
    void Key(KeyCode k) {
        Input::QueueKeyDown(k);
        Input::QueueKeyUp(k);
        Step();
    }
    void Pad(GamepadButton b) {
        Input::QueueButton(b, true);
        Input::QueueButton(b, false);
        Step();
    }
    std::string Focused() const { return focus->focused() ? focus->focused()->gameObject().name : ""; }
    // Keeps the order of Reachable(), so the comparisons check the order as well as the names.
    std::vector<std::string> ReachableNames() const {
        std::vector<std::string> names;
        for (Button* b : focus->Reachable()) names.push_back(b->gameObject().name);
        return names;
    }
};

TEST_F(FocusScene, ReachesOnlyControlsAPressCouldReach) {
    EXPECT_EQ(ReachableNames(),
              (std::vector<std::string>{"AnswerButton4_0", "AnswerButton4_1", "AnswerButton4_2", "AnswerButton4_3", "Title"}));
    overlay->SetActive(true);  // covers the answers
    // Close follows Title because the overlay was created after it.
    EXPECT_EQ(ReachableNames(), (std::vector<std::string>{"Title", "Close"}));
}

TEST_F(FocusScene, FirstPressShowsTheFocusThenArrowsAndPadMoveItToTheNearestThatWay) {
    EXPECT_FALSE(focus->shown());
    EXPECT_FALSE(focus->highlight->activeSelf());
    Key(KeyCode::DownArrow);
    EXPECT_TRUE(focus->shown());
    EXPECT_EQ(Focused(), "Title");  // the top row first
    EXPECT_TRUE(focus->highlight->activeSelf());
    // Frame and Title share the same parent, so their local positions can be compared directly.
    EXPECT_FLOAT_EQ(focus->highlight->transform().localPosition.y, 300.0f);
    struct Move {
        KeyCode key;
        GamepadButton pad;
        const char* to;
    } moves[] = {
        {KeyCode::DownArrow, GamepadButton::DPadDown, "AnswerButton4_0"},   // nearest below, left before right
        {KeyCode::RightArrow, GamepadButton::DPadRight, "AnswerButton4_1"},
        {KeyCode::RightArrow, GamepadButton::DPadRight, "AnswerButton4_1"},  // nothing further: stays
        {KeyCode::DownArrow, GamepadButton::DPadDown, "AnswerButton4_3"},
        {KeyCode::LeftArrow, GamepadButton::DPadLeft, "AnswerButton4_2"},
        {KeyCode::UpArrow, GamepadButton::DPadUp, "AnswerButton4_0"},        // straight ahead beats the diagonal
    };
    for (bool pad : {false, true}) {
        // Both passes start from Title, so keys and pad must follow the same path. The first move
        // down also has to skip Locked, which lies at y = 0 between Title and the answers.
        focus->Focus(buttons["Title"]);
        for (const Move& m : moves) {
            pad ? Pad(m.pad) : Key(m.key);
            EXPECT_EQ(Focused(), m.to) << (pad ? "pad" : "keys");
        }
    }
    EXPECT_TRUE(clicks.empty()) << "moving presses nothing";
}

TEST_F(FocusScene, ReturnAndAPressTheFocusedControlAsATapDoes) {
    Pad(GamepadButton::A);  // the first A only shows the focus
    EXPECT_TRUE(focus->shown());
    EXPECT_TRUE(clicks.empty());
    Pad(GamepadButton::A);
    Step();  // the tap lands next frame
    EXPECT_EQ(clicks["Title"], 1);
    EXPECT_TRUE(focus->shown()) << "our own tap keeps the focus";
    Key(KeyCode::DownArrow);
    Key(KeyCode::Return);
    Step();
    EXPECT_EQ(clicks["AnswerButton4_0"], 1);
    // A real tap elsewhere hides the frame; Return then presses nothing.
    Input::QueuePointerDown({0, 300});
    Input::QueuePointerUp({0, 300});
    Step();
    EXPECT_FALSE(focus->shown());
    // shown() is already false here; the frame object is checked after one more frame.
    Step();
    EXPECT_FALSE(focus->highlight->activeSelf());
    Key(KeyCode::Return);
    Step();
    EXPECT_EQ(clicks["AnswerButton4_0"], 1);
}

// Escape (a phone's back button reads as Escape) and the pad's B are one
// back key; a text field being edited keeps it for itself.
TEST_F(FocusScene, BackPressesTheFirstReachableWayBack) {
    const std::function<void()> presses[] = {[&] { Pad(GamepadButton::B); }, [&] { Key(KeyCode::Escape); }};
    for (const auto& press : presses) {
        // Clearing lets each way of going back count from zero.
        clicks.clear();
        overlay->SetActive(false);
        Step();
        press();
        Step();
        EXPECT_EQ(clicks["Title"], 1);
        overlay->SetActive(true);
        press();
        Step();
        EXPECT_EQ(clicks["Close"], 1);
        // Title stays at 1 although it is still reachable, so the second press went to Close
        // alone.
        EXPECT_EQ(clicks["Title"], 1);
    }
    auto& field = engine.CreateObject("Field").AddComponent<InputField>();
    // One frame passes before the new field is given the focus.
    Step();
    field.Focus();
    clicks.clear();
    // The overlay is still open from the loop, so an Escape that got past the field would count a
    // click on Close.
    Key(KeyCode::Escape);
    Step();
    EXPECT_TRUE(clicks.empty()) << "Escape only ended the edit";
    EXPECT_FALSE(field.focused);
}

TEST_F(FocusScene, FocusLeavesAControlThatIsGoneForTheFirstOneLeft) {
    Key(KeyCode::DownArrow);
    // The first key only showed the focus on Title; this one moves it down to the answer the
    // overlay will cover.
    Key(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), "AnswerButton4_0");
    overlay->SetActive(true);
    Step();
    EXPECT_EQ(Focused(), "Title");
}

// Digits count from one and answers from zero, so 2 presses _1 and 4 presses _3, from the top row
// or the keypad. The size check rules out any other button.
TEST_F(FocusScene, NumberKeysPressTheAnswers) {
    Key(KeyCode::Alpha2);
    Key(KeyCode::Keypad4);
    Step();
    EXPECT_EQ(clicks["AnswerButton4_1"], 1);
    EXPECT_EQ(clicks["AnswerButton4_3"], 1);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(FocusScene, KeysAreLeftToTypedTextAndThePadOnlyStopsForATextField) {
    // A text field being edited; the typed question (which also marks its
    // letters as text, as the game does).
    struct Case {
        // The first two fields set up the case; the last two say whether keys and pad should move
        // and press.
        bool textField, typedQuestion, keysAct, padActs;
    } cases[] = {{true, false, false, false}, {false, true, false, true}};
    auto& field = engine.CreateObject("Field").AddComponent<InputField>();
    Step();
    for (const Case& c : cases) {
        focus->Focus(buttons["Title"]);
        if (c.textField) field.Focus();
        Input::SetTypingText(true);
        typedQuestion = c.typedQuestion;
        clicks.clear();
        // When keys are left to the text, the focus stays on Title, which is also where the pad's
        // part of the case then starts.
        Key(KeyCode::DownArrow);
        EXPECT_EQ(Focused() != "Title", c.keysAct);
        Key(KeyCode::Alpha1);
        Key(KeyCode::Return);
        Step();
        EXPECT_EQ(!clicks.empty(), c.keysAct);
        if (c.textField) field.Focus();  // Return ended the edit
        Pad(GamepadButton::DPadDown);
        EXPECT_EQ(Focused() != "Title", c.padActs);
        Pad(GamepadButton::A);
        Step();
        // With the pad acting, the D-pad has moved from Title to AnswerButton4_0 and A presses it.
        // In the text field case the lookup yields 0.
        EXPECT_EQ(clicks["AnswerButton4_0"], c.padActs ? 1 : 0);
        // Ends the edit so that the typed question case runs without a field holding the keys.
        field.EndEdit();
    }
}

}  // namespace
