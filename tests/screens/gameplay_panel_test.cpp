// Gameplay panel: answer layouts and the good answer's slot, the slide-in
// timeline (bots at 0.6 s, buttons pressable at 1.1 s), presses, the reveal
// colours, the picture variants, the keyboard and the zoom.
#include <map>

#include "director_types.h"
#include "platform/tween.h"
#include "screen_scene.h"
#include "screens/gameplay_panel.h"
#include "screens/input_button_answer.h"

namespace {

using engine::GameObject;
using State = ElementGrid::State;

// Scene, chosen and revealed looks all use different colours, so a single colour comparison tells
// which state a button is in.
const glm::vec4 kFill{0.2f, 0.4f, 0.6f, 1.0f};
const glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.5f};
const glm::vec4 kOutline{0.1f, 0.1f, 0.1f, 1.0f};
// Chosen and revealed buttons double this distance, from (2, -2) to (4, -4).
const glm::vec2 kOutlineDistance{2.0f, -2.0f};
const glm::vec4 kSelect{1.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kSuccess{0.0f, 0.8f, 0.2f, 1.0f};
const glm::vec4 kSuccessOutline{0.0f, 0.5f, 0.0f, 1.0f};
const glm::vec4 kSuccessShadow{0.0f, 0.3f, 0.0f, 1.0f};
// The panel takes this as the keyboard's shown place and parks it 800 lower, at y = -1300.
const glm::vec3 kKeyboardShown{0.0f, -500.0f, 0.0f};

// Wrong answers are numbered from Wrong0, so tests can check their order and read the index back
// from a button's text. A count of 0 leaves just the good answer, as a typed question needs.
QAPtr Question(int wrongCount, bool picture = false) {
    auto qa = std::make_shared<QA>();
    qa->question = "Capital of France?";
    qa->goodAnswer = "Paris";
    for (int i = 0; i < wrongCount; ++i) qa->wrongAnswer.push_back("Wrong" + std::to_string(i));
    if (picture) qa->questionImage = std::make_shared<engine::Sprite>(engine::Sprite{"Eiffel", "", 10, 10});
    return qa;
}

// A test calls Build() first, since the pointers are null until the scene definition fills them.
// Ask() then starts a question and notes the time, RunTo() moves to a moment counted from that
// start, and Press() or the controller's calls drive the panel.
struct GameplayTest : ScreenTest {
    UIController* ui = nullptr;
    GamePlay_Panel* panel = nullptr;
    GameManager* gm = nullptr;
    PlayerScript* player = nullptr;
    PlayerScript* bot = nullptr;
    GameObject* question = nullptr;
    GameObject* noImage = nullptr;
    GameObject* withImage = nullptr;
    engine::Text* textNoImage = nullptr;
    engine::Text* textImage = nullptr;
    engine::Image* picture = nullptr;
    GameObject* keyboard = nullptr;
    GameObject* zoom = nullptr;
    GameObject* zoomButton = nullptr;
    GameObject* exitZoom = nullptr;
    std::map<int, std::vector<InputButtonAnswer*>> buttons;  // by layout size
    std::map<int, GameObject*> containers;
    double t0 = 0.0;

    // Image, Shadow and Outline get their scene looks before InputButtonAnswer is added, because
    // it keeps the fill it finds at creation as colorInit. The listener reads player when pressed,
    // so a press counts as the player's answer.
    InputButtonAnswer& MakeButton(engine::Engine& e, GameObject& parent, int k) {
        auto& o = e.CreateObject("Answer" + std::to_string(k), &parent);
        o.AddComponent<engine::RectTransform>();
        o.transform().localPosition = {0.0f, -150.0f * k, 0.0f};
        o.AddComponent<engine::Image>().color = kFill;
        auto& shadow = o.AddComponent<engine::Shadow>();
        shadow.effectColor = kShadow;
        auto& outline = o.AddComponent<engine::Outline>();
        outline.effectColor = kOutline;
        outline.effectDistance = kOutlineDistance;
        auto& button = o.AddComponent<engine::Button>();
        auto& answer = o.AddComponent<InputButtonAnswer>();
        // Points to the right, so a waiting button stands at x = 1000 before it slides in to 0.
        answer.directionHide = {1.0f, 0.0f, 0.0f};
        answer.textAnswer = &e.CreateObject("Text", &o).AddComponent<engine::Text>();
        answer.textPicks = &e.CreateObject("Picks", &o).AddComponent<engine::Text>();
        button.AddListener([this, &answer] { answer.SelectAnswer(player); });
        return answer;
    }

    PlayerScript& MakeSeat(engine::Engine& e, const char* name, bool isPlayer) {
        auto& seat = e.CreateObject(name).AddComponent<PlayerScript>();
        seat.isPlayer = isPlayer;
        seat.SetEnabled(false);  // the seat's own start-up is not under test
        return seat;
    }

    // Lays out the whole scene, with one answer layout for each size given. Leaving a size out
    // lets a test ask a question that has no matching layout. The sizes are captured by value
    // because the definition outlives this call.
    void Build(std::vector<int> layoutSizes = {2, 3, 4}) {
        engine.SetSceneDefinition([this, layoutSizes](engine::Engine& e) {
            // The director, disabled: it publishes itself and takes the
            // panel's calls, without opening a match of its own.
            gm = &e.CreateObject("GameManager").AddComponent<GameManager>();
            gm->SetEnabled(false);
            player = &MakeSeat(e, "Player", true);
            bot = &MakeSeat(e, "Bot", false);
            gm->player = player;
            // The bot has to be among the director's opponents for the timeline to set it
            // thinking; tests read that from isReflection.
            gm->opponent.emplace_back(bot);

            auto& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            ui = &MakeController(e, canvas);
            panel = &MakePanel<GamePlay_Panel>(e, canvas, UIPanelName::GAMEPLAY);
            // The controller reaches the panel through this list, so it must be filled before
            // ShowPanelInstantly or DisplayQuestion is used.
            ui->UIPanels.emplace_back(panel);
            GameObject& root = panel->gameObject();

            question = &e.CreateObject("Question", &root);
            // The slides move x only. The height of 600 is there to show that y is kept.
            question->transform().localPosition = {0.0f, 600.0f, 0.0f};
            noImage = &e.CreateObject("NoImage", question);
            textNoImage = &e.CreateObject("Text", noImage).AddComponent<engine::Text>();
            withImage = &e.CreateObject("Image", question);
            textImage = &e.CreateObject("Text", withImage).AddComponent<engine::Text>();
            picture = &e.CreateObject("Picture", withImage).AddComponent<engine::Image>();
            panel->parentQuestion = question;
            panel->parentQuestionNoImage = noImage;
            panel->textQuestionNoImage = textNoImage;
            panel->parentQuestionImage = withImage;
            panel->textQuestionImage = textImage;
            panel->imageQuestion = picture;

            // The definition appends to these maps, so it empties them first; a second load would
            // otherwise leave pointers to old buttons in front of the new ones.
            buttons.clear();
            containers.clear();
            for (int size : layoutSizes) {
                TypeAnswer layout;
                containers[size] = &e.CreateObject("Layout" + std::to_string(size), &root);
                layout.parentAnswer = containers[size];
                for (int k = 0; k < size; ++k) {
                    // The test's map and the panel's layout receive the same buttons in the same
                    // order, so slot k means the same button in both.
                    buttons[size].push_back(&MakeButton(e, *containers[size], k));
                    layout.listAnswer.emplace_back(buttons[size].back());
                }
                panel->listAnswer.push_back(layout);
            }
            panel->couleurSelect = kSelect;
            panel->couleurSuccess = kSuccess;
            panel->couleurOutlineSuccess = kSuccessOutline;
            panel->couleurShadowSuccess = kSuccessShadow;

            keyboard = &e.CreateObject("Keyboard", &root);
            keyboard->transform().localPosition = kKeyboardShown;
            panel->keyBoard = keyboard;

            zoom = &e.CreateObject("Zoom", withImage);
            // The resting state of the zoom: scale 0.5 at y = 100. Opened, it grows to 1 and rises
            // by distanceYZoom to 100 + 200 = 300.
            zoom->transform().localScale = glm::vec3(0.5f);
            zoom->transform().localPosition = {0.0f, 100.0f, 0.0f};
            zoomButton = &e.CreateObject("ZoomButton", withImage);
            exitZoom = &e.CreateObject("ExitZoom", &root);
            exitZoom->SetActive(false);
            panel->zoomImage = zoom;
            panel->buttonZoom = zoomButton;
            panel->exitZoom = exitZoom;
            panel->distanceYZoom = 200.0f;
        });
        engine.LoadScene();
        // One frame passes before the panel is shown, so creation has already parked the question
        // and hidden the layouts.
        Frames(1);
        ui->ShowPanelInstantly(UIPanelName::GAMEPLAY, true);
    }

    void Ask(QAPtr qa, bool typing = false) {
        // Taken before the question is displayed, so every time given to RunTo() counts from the
        // start of its timeline.
        t0 = engine::Time::time();
        ui->DisplayQuestion(std::move(qa), typing);
    }
    float T() const { return static_cast<float>(engine::Time::time() - t0); }
    // Steps whole frames until the moment is reached. The small tolerance keeps rounding from
    // adding a frame, and a moment already past steps nothing.
    void RunTo(float t) {
        while (T() < t - 1e-4f) engine.Step(kFrame);
    }
    // A press as the event system delivers it: only on an interactable button.
    static bool Press(InputButtonAnswer& b) {
        // Click() is called directly here, so the interactable check has to be made first. The
        // result tells whether the press reached the button.
        auto* button = b.gameObject().GetComponent<engine::Button>();
        if (!button->IsInteractable()) return false;
        button->Click();
        return true;
    }
    // Returns null when no button of that layout holds the good answer, as before the first
    // question.
    InputButtonAnswer* Good(int size) {
        for (auto* b : buttons[size])
            if (b->goodAnswer) return b;
        return nullptr;
    }
    // Reads the choice from the outline colour, as a player would see it. Gives -1 when nothing is
    // chosen, and fails the test when two buttons look chosen at once.
    int SelectedSlot(int size) {
        int found = -1;
        for (int k = 0; k < size; ++k)
            if (buttons[size][k]->gameObject().GetComponent<engine::Outline>()->effectColor == kSelect) {
                EXPECT_EQ(found, -1) << "one button chosen";
                found = k;
            }
        return found;
    }
    // Counts everything played since the list was last cleared, so a test interested in one step
    // clears it just before.
    int Haptics(engine::HapticType type) const {
        return static_cast<int>(std::count(services.haptics->played.begin(), services.haptics->played.end(), type));
    }
};

TEST_F(GameplayTest, CreationParksTheQuestionAndHidesLayoutsAndKeyboard) {
    Build();
    EXPECT_FLOAT_EQ(question->transform().localPosition.x, 1000.0f);
    EXPECT_FLOAT_EQ(question->transform().localPosition.y, 600.0f);
    EXPECT_FALSE(noImage->activeSelf());
    EXPECT_FALSE(withImage->activeSelf());
    for (auto& [size, c] : containers) EXPECT_FALSE(c->activeSelf()) << size;
    EXPECT_EQ(panel->initPosKeyBoard, kKeyboardShown);
    // The keyboard slides to its parking place, so its position is read after the slide has ended:
    // -500 - 800 = -1300.
    Run(0.6f);
    EXPECT_NEAR(keyboard->transform().localPosition.y, -1300.0f, 1e-3f) << "800 below its shown place";
}

TEST_F(GameplayTest, EachAnswerCountUsesItsLayoutWithTheGoodAnswerInTheDrawnSlot) {
    struct Case {
        int wrong;
        int layout;
    };
    Build();
    for (Case c : {Case{1, 2}, Case{2, 3}, Case{3, 4}}) {
        SCOPED_TRACE(c.wrong);
        // The question is set directly and DisplayAnswer() called by itself, which allows hundreds
        // of draws without running the timeline.
        panel->questionTrivia = Question(c.wrong);
        std::vector<int> goodSlot(c.layout, 0);
        // 100 draws per slot make about 100 hits each if the slot is even. The standard deviation
        // is below 9, so the limits of 60 and 140 leave more than four of them on either side.
        const int draws = 100 * c.layout;
        for (int d = 0; d < draws; ++d) {
            panel->DisplayAnswer();
            ASSERT_TRUE(panel->current.has_value());
            ASSERT_TRUE(containers[c.layout]->activeSelf());
            // wrongSeen advances on wrong answers only, so the good one may stand anywhere. With
            // three buttons and the good answer in slot 1, the texts must read Wrong0, Paris,
            // Wrong1.
            int wrongSeen = 0, slot = -1;
            for (int k = 0; k < c.layout; ++k) {
                const InputButtonAnswer& b = *buttons[c.layout][k];
                if (b.goodAnswer) {
                    EXPECT_EQ(slot, -1);
                    slot = k;
                    EXPECT_EQ(b.textAnswer->text, "Paris");
                } else {
                    EXPECT_EQ(b.textAnswer->text, "Wrong" + std::to_string(wrongSeen++)) << "list order kept";
                }
            }
            ASSERT_GE(slot, 0);
            goodSlot[slot]++;
        }
        for (int k = 0; k < c.layout; ++k) {
            EXPECT_GT(goodSlot[k], 60) << "slot " << k;
            EXPECT_LT(goodSlot[k], 140) << "slot " << k;
        }
        // Hides every layout again, so the next case proves that its own layout was shown by its
        // own draw.
        for (auto& [size, container] : containers) container->SetActive(false);
    }
}

TEST_F(GameplayTest, NoLayoutForTheAnswerCountShowsNoButtons) {
    Build({2, 4});
    panel->questionTrivia = Question(1);
    panel->DisplayAnswer();
    // The first question showed this layout. It is hidden by hand so that the later check sees
    // only what the second question does.
    containers[2]->SetActive(false);
    engine::LogCapture log;
    // Two wrong answers and the good one need three buttons, and Build() made layouts of two and
    // four.
    panel->questionTrivia = Question(2);
    panel->DisplayAnswer();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ERROR :: Check Here"));
    for (auto& [size, c] : containers) EXPECT_FALSE(c->activeSelf()) << size;
    panel->ChooseAnswer(true, player);  // nothing of the last layout is chosen
    // The two-button layout was the last one in use, so a choice that still went to it would show
    // here.
    EXPECT_EQ(SelectedSlot(2), -1);
}

TEST_F(GameplayTest, TimelineQuestionAnswersBotsThenPressableButtons) {
    Build();
    Ask(Question(3));
    EXPECT_EQ(Haptics(engine::HapticType::MediumImpact), 1);
    EXPECT_EQ(textNoImage->text, "Capital of France?") << "all at once";
    RunTo(0.1f);
    // Half of the 1000 units at 0.1 s puts the question home at 0.2 s, before the check at 0.25 s.
    EXPECT_NEAR(question->transform().localPosition.x, 500.0f, 20.0f) << "linear slide";
    RunTo(0.25f);
    EXPECT_FLOAT_EQ(question->transform().localPosition.x, 0.0f);
    RunTo(0.45f);
    // Checks at 0.45 and 0.55 s bracket the answers' appearance at 0.5 s. The second also falls
    // before 0.6 s, when the bots start.
    EXPECT_FALSE(containers[4]->activeSelf());
    RunTo(0.55f);
    ASSERT_TRUE(containers[4]->activeSelf()) << "answers at 0.5 s";
    EXPECT_FALSE(bot->isReflection) << "bots not yet thinking";
    for (auto* b : buttons[4]) {
        EXPECT_FALSE(b->interactable());
        EXPECT_FLOAT_EQ(b->gameObject().transform().localPosition.x, 1000.0f) << "waiting off to the side";
    }
    RunTo(0.7f);
    EXPECT_TRUE(bot->isReflection) << "bots think from 0.6 s";
    RunTo(1.05f);
    for (auto* b : buttons[4]) EXPECT_FALSE(b->interactable()) << "still arriving";
    // An early press is refused and leaves the player's state untouched, so the player can still
    // answer once the buttons have arrived.
    EXPECT_FALSE(Press(*buttons[4][0]));
    EXPECT_EQ(player->currentState, State::normal);
    RunTo(1.2f);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(buttons[4][k]->interactable());
        // An exact comparison: the slide must end on the scene's position, not merely near it.
        EXPECT_EQ(buttons[4][k]->gameObject().transform().localPosition, glm::vec3(0.0f, -150.0f * k, 0.0f));
    }
    EXPECT_EQ(Haptics(engine::HapticType::LightImpact), 4) << "one per arriving button";
}

// The parameter is true for a press on the good answer and false for one on a wrong answer.
struct PressTest : GameplayTest, ::testing::WithParamInterface<bool> {};

TEST_P(PressTest, OnePressLocksTheLayoutAndReportsTheAnswer) {
    const bool pressGood = GetParam();
    Build();
    Ask(Question(2));
    RunTo(1.3f);
    InputButtonAnswer* good = Good(3);
    // Stays on the good button unless a wrong press is wanted; the loop then ends on the last
    // wrong button of the layout.
    InputButtonAnswer* target = good;
    if (!pressGood)
        for (auto* b : buttons[3])
            if (b != good) target = b;
    ASSERT_TRUE(Press(*target));
    // Locked in the same call as the press, with no frame between, so a second tap in that frame
    // finds nothing to press.
    for (auto* b : buttons[3]) EXPECT_FALSE(b->interactable());
    for (auto* b : buttons[3]) EXPECT_FALSE(Press(*b)) << "a second press has no effect";
    EXPECT_EQ(player->currentState, pressGood ? State::validate : State::wrong);
    auto* outline = target->gameObject().GetComponent<engine::Outline>();
    EXPECT_EQ(outline->effectColor, kSelect);
    EXPECT_EQ(outline->effectDistance, kOutlineDistance * 2.0f);
    // Long enough for the chosen button to finish growing to 1.05.
    Run(0.15f);
    EXPECT_NEAR(target->gameObject().transform().localScale.x, 1.05f, 1e-4f);
}
INSTANTIATE_TEST_SUITE_P(GoodAndWrong, PressTest, ::testing::Bool());

TEST_F(GameplayTest, ChooseAnswerPicksTheGoodButtonOrAnyWrongOne) {
    Build();
    Ask(Question(3));
    RunTo(1.3f);
    std::vector<int> wrongRank(3, 0);
    for (int d = 0; d < 300; ++d) {
        // Displaying the answers again clears the previous choice. Without it SelectedSlot() would
        // find two chosen buttons after a few draws.
        panel->DisplayAnswer();
        ui->ChooseAnswer(false, player);
        int slot = SelectedSlot(4);
        ASSERT_GE(slot, 0);
        ASSERT_FALSE(buttons[4][slot]->goodAnswer);
        // The text after the five letters of "Wrong" is the index, so "Wrong2" counts for rank 2.
        // With 300 draws over three wrong answers, each should come up about 100 times.
        wrongRank[std::stoi(buttons[4][slot]->textAnswer->text.substr(5))]++;
        EXPECT_EQ(player->currentState, State::wrong);
    }
    for (int r = 0; r < 3; ++r) {
        EXPECT_GT(wrongRank[r], 70) << r;
        EXPECT_LT(wrongRank[r], 130) << r;
    }
    panel->DisplayAnswer();
    ui->ChooseAnswer(true, player);
    int slot = SelectedSlot(4);
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(buttons[4][slot]->goodAnswer);
    // The good button gets the chosen look, but the player's state still holds the wrong answer
    // from the first draw; displaying the answers again does not reset it.
    EXPECT_EQ(player->currentState, State::wrong) << "one answer per question: the first one counts";
}

// The player's wrong pick turns red at the reveal, beside the green good
// answer, and each bot's pick is named on the button it chose.
TEST_F(GameplayTest, RevealMarksTheWrongPickAndNamesTheBotsPicks) {
    Build();
    Ask(Question(3));
    RunTo(1.3f);
    ui->ChooseAnswer(false, player);
    // The slot is noted before the reveal, since the reveal changes the colours of the buttons.
    const int picked = SelectedSlot(4);
    ASSERT_GE(picked, 0);
    ui->DisplayGoodAnswer();
    EXPECT_EQ(buttons[4][picked]->image->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)) << "the wrong pick is marked";
    EXPECT_EQ(Good(4)->image->color, kSuccess);
    // The flag tells whether the bot was right. Names on the same button are joined in the order
    // they arrive.
    ui->ShowBotPick("Ana", true);
    ui->ShowBotPick("Bo", true);
    ui->ShowBotPick("Cy", false);
    EXPECT_EQ(Good(4)->textPicks->text, "Ana, Bo");
    // Cy may land on any of the three wrong buttons, so the test counts the buttons bearing the
    // name instead of expecting a slot.
    int named = 0;
    for (auto* b : buttons[4])
        if (!b->goodAnswer && b->textPicks->text == "Cy") ++named;
    EXPECT_EQ(named, 1) << "a wrong bot's name on one wrong answer";
    Ask(Question(3));
    RunTo(1.3f);
    for (auto* b : buttons[4]) EXPECT_EQ(b->textPicks->text, "") << "cleared for the next question";
}

TEST_F(GameplayTest, RevealColoursOnlyTheGoodButton) {
    Build();
    Ask(Question(3));
    RunTo(1.3f);
    // The question and its arriving buttons have already played haptics; clearing them leaves the
    // reveal's own impact to be counted.
    services.haptics->played.clear();
    ui->DisplayGoodAnswer();
    for (auto* b : buttons[4]) {
        auto* outline = b->gameObject().GetComponent<engine::Outline>();
        auto* shadow = b->gameObject().GetComponent<engine::Shadow>();
        if (b->goodAnswer) {
            EXPECT_EQ(b->image->color, kSuccess);
            EXPECT_EQ(b->colorStartTween, kSuccess);
            EXPECT_EQ(shadow->effectColor, kSuccessShadow);
            EXPECT_EQ(outline->effectColor, kSuccessOutline);
            EXPECT_EQ(outline->effectDistance, kOutlineDistance * 2.0f);
        } else {
            EXPECT_EQ(b->image->color, kFill);
            EXPECT_EQ(shadow->effectColor, kShadow);
            EXPECT_EQ(outline->effectColor, kOutline);
        }
    }
    EXPECT_EQ(Haptics(engine::HapticType::MediumImpact), 1);
    Run(0.15f);
    EXPECT_NEAR(Good(4)->gameObject().transform().localScale.x, 1.1f, 1e-4f);
    // A wrong reveal is back to its fill after one second, so two seconds would show a fade on the
    // good button too.
    Run(2.0f);
    EXPECT_EQ(Good(4)->image->color, kSuccess) << "kept until the next question";

    // The next question resets every button's look to the scene's.
    Ask(Question(3));
    RunTo(1.3f);
    for (auto* b : buttons[4]) {
        // The success colour must not have replaced colorInit, because the next question restores
        // the fill from the look kept at creation.
        EXPECT_EQ(b->colorInit, kFill) << "taken when the button was created";
        EXPECT_EQ(b->image->color, kFill);
        EXPECT_EQ(b->gameObject().GetComponent<engine::Outline>()->effectDistance, kOutlineDistance);
        EXPECT_EQ(b->gameObject().transform().localScale, glm::vec3(1.0f));
    }
}

TEST_F(GameplayTest, AWrongRevealFlashesRedThenFadesBackInOneSecond) {
    Build();
    Ask(Question(1));
    RunTo(1.3f);
    // The good answer's slot is drawn at random, so the wrong button is whichever of the two is
    // not Good(2).
    InputButtonAnswer* wrong = Good(2) == buttons[2][0] ? buttons[2][1] : buttons[2][0];
    // Noted before the reveal, as the shake moves the button and must bring it back exactly here.
    glm::vec3 rest = wrong->gameObject().transform().localPosition;
    services.haptics->played.clear();
    wrong->DisplayAnswer();
    EXPECT_EQ(wrong->image->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Haptics(engine::HapticType::LightImpact), 1);
    Run(0.15f);
    EXPECT_NE(wrong->gameObject().transform().localPosition, rest) << "shaking";
    // Now 0.45 s in: the shake has ended, but the red is still held for a moment more.
    Run(0.3f);
    EXPECT_EQ(wrong->gameObject().transform().localPosition, rest);
    EXPECT_EQ(wrong->image->color, glm::vec4(1, 0, 0, 1)) << "red held for 0.5 s";
    Run(0.3f);  // 0.75 s: halfway back
    glm::vec4 mid = wrong->image->color;
    // Halfway from red (1, 0, 0) to the fill (0.2, 0.4, 0.6) gives r = 0.6 and b = 0.3. The
    // tolerance allows for the frame on which the fade is sampled.
    EXPECT_NEAR(mid.r, 0.6f, 0.05f);
    EXPECT_NEAR(mid.b, 0.3f, 0.05f);
    // 1.05 s in all, just past the end of the fade.
    Run(0.3f);
    EXPECT_EQ(wrong->image->color, kFill);
}

TEST_F(GameplayTest, PictureVariantAndTextOnlyVariantAlternate) {
    Build();
    Ask(Question(3, true));
    EXPECT_TRUE(withImage->activeSelf());
    EXPECT_FALSE(noImage->activeSelf());
    EXPECT_EQ(textImage->text, "Capital of France?");
    // Asserted, because the next line reads through the sprite.
    ASSERT_TRUE(picture->sprite);
    EXPECT_EQ(picture->sprite->name, "Eiffel");
    EXPECT_EQ(panel->currentTextQuestion.get(), textImage);
    RunTo(1.3f);
    ui->UnDisplayQuestion();
    // The question has left to the left by now, so the next one has to be put back on the right
    // before it can slide in.
    Run(1.0f);
    Ask(Question(2));
    EXPECT_FALSE(withImage->activeSelf());
    EXPECT_TRUE(noImage->activeSelf());
    EXPECT_EQ(panel->currentTextQuestion.get(), textNoImage);
    EXPECT_FLOAT_EQ(question->transform().localPosition.x, 1000.0f) << "snapped back to the right";
}

TEST_F(GameplayTest, UnDisplayQuestionSlidesOutHidesTheLayoutAndClosesTheZoom) {
    Build();
    Ask(Question(3, true));
    RunTo(1.3f);
    panel->DisplayZoomImage(true);
    EXPECT_TRUE(exitZoom->activeSelf());
    // Lets the zoom finish opening, so the closing that follows starts from the full size and
    // height.
    Run(0.6f);
    EXPECT_NEAR(zoom->transform().localScale.x, 1.0f, 1e-4f);
    EXPECT_NEAR(zoom->transform().localPosition.y, 300.0f, 1e-3f);
    EXPECT_NEAR(zoomButton->transform().localScale.x, 0.0f, 1e-4f);

    ui->UnDisplayQuestion();
    // The layout and the exit button go without waiting for a frame, while the question and the
    // zoom still take time to slide and shrink back.
    EXPECT_FALSE(containers[4]->activeSelf()) << "at once";
    EXPECT_FALSE(exitZoom->activeSelf());
    Run(0.6f);
    EXPECT_FLOAT_EQ(question->transform().localPosition.x, -1000.0f);
    EXPECT_NEAR(zoom->transform().localScale.x, 0.5f, 1e-4f);
    EXPECT_NEAR(zoom->transform().localPosition.y, 100.0f, 1e-3f);
    EXPECT_NEAR(zoomButton->transform().localScale.x, 1.0f, 1e-4f);
}

TEST_F(GameplayTest, TypedQuestionSlidesTheKeyboardInsteadOfButtons) {
    Build();
    Run(0.6f);  // keyboard parked below
    // Without wrong answers there is nothing to choose from; the typing flag makes the panel bring
    // up the keyboard where the buttons would come in.
    Ask(Question(0), true);
    RunTo(0.45f);
    // The keyboard keeps to the answers' time and has not moved before 0.5 s. The bots' start at
    // 0.6 s is the same as for buttons.
    EXPECT_NEAR(keyboard->transform().localPosition.y, -1300.0f, 1e-3f);
    RunTo(0.7f);
    EXPECT_TRUE(bot->isReflection);
    RunTo(1.1f);
    EXPECT_NEAR(keyboard->transform().localPosition.y, -500.0f, 1e-3f);
    for (auto& [size, c] : containers) EXPECT_FALSE(c->activeSelf()) << size;
    ui->HideKeyBoard();
    Run(0.6f);
    EXPECT_NEAR(keyboard->transform().localPosition.y, -1300.0f, 1e-3f);
}

}  // namespace
