// On-screen keyboard: key lookup without regard to case, the highlight flash,
// the scale bump, unknown keys and the typed-word line.
#include "screen_scene.h"
#include "screens/letter_ui.h"
#include "screens/manage_keyboard.h"

namespace {

// Builds a small keyboard scene, presses keys through letterPress and reads back the highlight
// colour, the object's scale and the log while the simulated clock runs. Build comes first in each
// test, because it fills the pointers the checks use and steps one frame so that start-up is done.
// A press starts a timed flash, so the checks alternate between calling the keyboard and running
// the clock to a known point of that flash.
struct KeyboardTest : ScreenTest {
    ManageKeyboard* keyboard = nullptr;
    LetterUI* keyA = nullptr;
    LetterUI* keyB = nullptr;  // no scale bump
    engine::Text* line = nullptr;

    LetterUI& MakeKey(engine::Engine& e, engine::GameObject& parent, const std::string& letter, bool noScale) {
        auto& o = e.CreateObject("Key" + letter, &parent);
        o.AddComponent<engine::Image>().color = {0.3f, 0.3f, 0.3f, 0.8f};
        // A rest scale other than 1 shows that scaleInit is taken from the object and is not a
        // fixed value.
        o.transform().localScale = glm::vec3(2.0f);
        auto& key = o.AddComponent<LetterUI>();
        key.letter = letter;
        key.NoScale = noScale;
        return key;
    }

    void Build() {
        engine.SetSceneDefinition([this](engine::Engine& e) {
            auto& root = e.CreateObject("Keyboard");
            keyboard = &root.AddComponent<ManageKeyboard>();
            keyA = &MakeKey(e, root, "a", false);
            keyB = &MakeKey(e, root, "B", true);
            line = &e.CreateObject("Line", &root).AddComponent<engine::Text>();
            // Starts non-empty, so that an empty line after start-up proves it was cleared.
            line->text = "placeholder";
            keyboard->listLetter = {keyA, keyB};
            keyboard->textWriting = line;
        });
        engine.LoadScene();
        Frames(1);
    }
    static float HighlightAlpha(LetterUI& k) { return k.ownImage->color.a; }
    static float Scale(LetterUI& k) { return k.gameObject().transform().localScale.x; }
};

TEST_F(KeyboardTest, StartIndexesKeysInUpperCaseAndClearsTheLine) {
    Build();
    EXPECT_EQ(ManageKeyboard::instance.get(), keyboard);
    EXPECT_EQ(keyboard->dicoLetter.size(), 2u);
    EXPECT_EQ(keyboard->dicoLetter.at("A").get(), keyA);
    EXPECT_EQ(keyboard->dicoLetter.at("B").get(), keyB);
    EXPECT_EQ(line->text, "");
    EXPECT_FLOAT_EQ(keyA->alphaNormal, 0.8f);
    EXPECT_EQ(keyA->ownImage->color, glm::vec4(0.0f)) << "highlight invisible at rest";
    EXPECT_EQ(keyA->scaleInit, glm::vec3(2.0f));
}

TEST_F(KeyboardTest, KnownKeyFlashesAndBumpsWhateverTheCase) {
    Build();
    for (const char* name : {"a", "A"}) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        EXPECT_TRUE(keyboard->letterPress(name));
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(glm::vec3(keyA->ownImage->color), glm::vec3(0, 1, 0)) << "green";
        // Six frames of 1/60 s, half of the 0.2 s rise, give 0.8 / 2 = 0.4. The small slack in Run
        // matters here: a seventh frame would add about 0.067 and miss the 0.03 tolerance.
        Run(0.1f);
        EXPECT_NEAR(HighlightAlpha(*keyA), 0.4f, 0.03f);
        EXPECT_NEAR(Scale(*keyA), 2.1f, 1e-4f) << "bumped";
        Run(0.1f);
        EXPECT_NEAR(HighlightAlpha(*keyA), 0.8f, 0.03f) << "peak at the scene alpha";
        EXPECT_NEAR(Scale(*keyA), 2.0f, 0.02f);
        // Lets the flash end completely, so the second pass of the loop starts from rest.
        Run(0.25f);
        EXPECT_FLOAT_EQ(HighlightAlpha(*keyA), 0.0f) << "ends invisible";
        EXPECT_FLOAT_EQ(Scale(*keyA), 2.0f);
    }
}

TEST_F(KeyboardTest, WrongLetterFlashesRedAndNoScaleKeyKeepsItsSize) {
    Build();
    EXPECT_TRUE(keyboard->letterPress("b", false));
    EXPECT_EQ(glm::vec3(keyB->ownImage->color), glm::vec3(1, 0, 0));
    Run(0.1f);
    EXPECT_GT(HighlightAlpha(*keyB), 0.0f);
    EXPECT_FLOAT_EQ(Scale(*keyB), 2.0f);
}

TEST_F(KeyboardTest, UnknownKeyIsReportedInUpperCase) {
    Build();
    for (const char* name : {"q", "Backspace"}) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        EXPECT_FALSE(keyboard->letterPress(name));
        // Wrapping "q" in a std::string compares the characters; two const char pointers would
        // compare addresses.
        std::string upper = name == std::string("q") ? "Q" : "BACKSPACE";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Letter doesn't exsit :: " + upper));
    }
    Run(0.5f);
    EXPECT_FLOAT_EQ(HighlightAlpha(*keyA), 0.0f);
}

TEST_F(KeyboardTest, SecondPressRestartsTheFlashAndEndsAtRestScale) {
    Build();
    keyboard->letterPress("A");
    Run(0.1f);
    keyboard->letterPress("A");
    // The alpha was near 0.4 here, so zero before any further frame shows that the press itself
    // resets it.
    EXPECT_FLOAT_EQ(HighlightAlpha(*keyA), 0.0f) << "restarted from invisible";
    Run(0.1f);
    EXPECT_NEAR(HighlightAlpha(*keyA), 0.4f, 0.03f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(HighlightAlpha(*keyA), 0.0f);
    // The second press arrives while the key is still enlarged. Ending at 2.0 shows that the
    // bumped size was not taken as the new rest size.
    EXPECT_FLOAT_EQ(Scale(*keyA), 2.0f);
}

TEST_F(KeyboardTest, SetTextShowsTheWord) {
    Build();
    keyboard->SetText("PAR");
    EXPECT_EQ(line->text, "PAR");
    keyboard->SetText("");
    EXPECT_EQ(line->text, "");
}

}  // namespace
