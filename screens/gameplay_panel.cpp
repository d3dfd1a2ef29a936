/*
 * Puts one question at a time on screen and carries it through to the reveal. DisplayQuestion
 * stores the question, slides it in, and schedules by name either the answers or the keyboard,
 * then the bots' start. DisplayAnswer picks a button layout and keeps it in current, which the
 * choice, disable and reveal calls work on; while it is empty they do nothing. Awake and Start
 * must run first, because the zoom and the keyboard return to the transforms saved there.
 */
#include "screens/gameplay_panel.h"

#include "director/match_director.h"
#include "director/qa.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "screens/input_button_answer.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"

namespace {

// Seconds. Counted from DisplayQuestion, the slide ends at 0.2, the answers or keyboard come at
// 0.5 and the bots start at 0.6.
constexpr float kQuestionSlideTime = 0.2f;
constexpr float kAnswersDelay = 0.3f;     // after the question is in place
constexpr float kReflectionDelay = 0.4f;  // idem: bots start thinking
constexpr float kKeyboardSlideTime = 0.5f;
constexpr float kZoomButtonTime = 0.1f;

void SetLocalX(engine::GameObject& o, float x) { o.transform().localPosition.x = x; }

// Accepts an unset reference, so a panel built without one of its parts still runs the other
// steps.
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace

// DisplayQuestion passes these same strings to Invoke, so a step renamed here must be renamed
// there too.
GamePlay_Panel::GamePlay_Panel() {
    Expose("DisplayKeyboard", &GamePlay_Panel::DisplayKeyboard);
    Expose("DisplayAnswer", &GamePlay_Panel::DisplayAnswer);
    Expose("StartReflectionOpponent", &GamePlay_Panel::StartReflectionOpponent);
}

void GamePlay_Panel::Awake() {
    UIPanel::Awake();
    if (parentQuestion) SetLocalX(*parentQuestion, questionOffset);
    SetActive(parentQuestionNoImage, false);
    SetActive(parentQuestionImage, false);
    for (auto& layout : listAnswer) SetActive(layout.parentAnswer, false);
    // Closing the zoom goes back to these values, so they have to be read before the first zoom
    // alters the transforms.
    if (zoomImage) {
        saveScaleZoomImage = zoomImage->transform().localScale;
        savePosZoomImage = zoomImage->transform().localPosition;
    }
    if (buttonZoom) saveScaleZoomButton = buttonZoom->transform().localScale;
}

void GamePlay_Panel::Start() {
    if (!keyBoard) return;
    // Must be read before HideKeyBoard moves the object: both keyboard tweens work out their
    // target from it.
    initPosKeyBoard = keyBoard->transform().localPosition;  // the shown position
    HideKeyBoard();
}

// --- question -------------------------------------------------------------

void GamePlay_Panel::ShowQuestionVariant(const QA& qa) {
    // Both variants go off first, so a text question that follows a picture question doesn't leave
    // the picture's container showing.
    SetActive(parentQuestionNoImage, false);
    SetActive(parentQuestionImage, false);
    if (!qa.questionImage) {
        SetActive(parentQuestionNoImage, true);
        currentTextQuestion = textQuestionNoImage;
    } else {
        SetActive(parentQuestionImage, true);
        currentTextQuestion = textQuestionImage;
        if (imageQuestion) imageQuestion->sprite = qa.questionImage;
    }
    if (currentTextQuestion) currentTextQuestion->text = qa.question;
}

// A null question is logged and changes nothing: the previous question stays stored and no step is
// scheduled.
void GamePlay_Panel::DisplayQuestion(QAPtr question_answer, bool typing) {
    if (!question_answer) {
        engine::Log::Error("[GamePlay_Panel] No question to display");
        return;
    }
    questionTrivia = std::move(question_answer);
    // UnDisplayQuestion leaves the container at -questionOffset; putting it back at
    // +questionOffset makes the next question enter from the starting side again.
    if (parentQuestion) SetLocalX(*parentQuestion, questionOffset);
    ShowQuestionVariant(*questionTrivia);
    if (haptics_) VibrationManager::VibrateMedium(cue::Whoosh);

    // The slide may end after the panel is gone, so the callback tests a Ref instead of using a
    // bare this.
    engine::Ref<GamePlay_Panel> self(this);
    std::string next = typing ? "DisplayKeyboard" : "DisplayAnswer";
    auto inPlace = [self, next] {
        if (!self) return;
        self->Invoke(next, kAnswersDelay);
        self->Invoke("StartReflectionOpponent", kReflectionDelay);
    };
    if (parentQuestion) {
        engine::Tweens::MoveLocalX(*parentQuestion, 0.0f, kQuestionSlideTime).SetOnComplete(inPlace);
    } else {
        // No container to slide: keep the same timeline so the match goes on.
        Invoke(next, kQuestionSlideTime + kAnswersDelay);
        Invoke("StartReflectionOpponent", kQuestionSlideTime + kReflectionDelay);
    }
}

// Closes the zoom so that an enlarged picture returns to its rest size. The layout's object is
// hidden, but current keeps its value until the next DisplayAnswer.
void GamePlay_Panel::UnDisplayQuestion() {
    DisplayZoomImage(false);
    if (parentQuestion) engine::Tweens::MoveLocalX(*parentQuestion, -questionOffset, kQuestionSlideTime);
    if (current) SetActive(current->parentAnswer, false);
}

// --- answers --------------------------------------------------------------

const TypeAnswer* GamePlay_Panel::LayoutFor(int answerCount) const {
    // The button count must equal the answer count exactly: three wrong answers and the good one
    // need a layout of four. The first match wins.
    for (auto& layout : listAnswer)
        if (static_cast<int>(layout.listAnswer.size()) == answerCount) return &layout;
    return nullptr;
}

void GamePlay_Panel::DisplayAnswer() {
    if (!questionTrivia) return;
    const auto& wrong = questionTrivia->wrongAnswer;
    int n = static_cast<int>(wrong.size()) + 1;
    int slot = engine::Random::Range(0, n);
    const TypeAnswer* layout = LayoutFor(n);
    if (!layout) {
        engine::Log::Error("ERROR :: Check Here");
        // Forget the previous layout too, so no hidden button gets chosen.
        current.reset();
        return;
    }
    current = *layout;
    SetActive(current->parentAnswer, true);
    // The wrong answers keep their order around the good one. With three of them and slot 1, the
    // buttons get wrong[0], the good answer, wrong[1], wrong[2]. The text is taken before the
    // button is tested, so an empty place doesn't shift the others.
    size_t nextWrong = 0;
    for (int k = 0; k < n; ++k) {
        InputButtonAnswer* button = current->listAnswer[k].get();
        bool good = k == slot;
        const std::string& text = good ? questionTrivia->goodAnswer : wrong[nextWrong++];
        if (button) button->SetAnswer(text, good);
    }
}

// SelectAnswer calls this for the whole layout once a button is taken. A button is enabled again
// when its next slide-in ends.
void GamePlay_Panel::DisableAllButton() {
    if (!current) return;
    for (auto& b : current->listAnswer)
        if (b) b->DisableButton();
}

// Makes a choice without a press: the good button, or a random one of the wrong ones. It goes
// through SelectAnswer, so the highlight, the disabling and the report to the director follow as
// well.
void GamePlay_Panel::ChooseAnswer(bool goodOne, PlayerScript*) {
    if (!current) return;
    InputButtonAnswer* good = nullptr;
    std::vector<InputButtonAnswer*> wrong;
    for (auto& b : current->listAnswer) {
        if (!b) continue;
        if (b->goodAnswer)
            good = b.get();
        else
            wrong.push_back(b.get());
    }
    InputButtonAnswer* chosen = nullptr;
    if (goodOne)
        chosen = good;
    else if (!wrong.empty())
        chosen = wrong[engine::Random::Range(0, static_cast<int>(wrong.size()))];
    // Reached when the layout holds no button of the wanted kind.
    if (!chosen) {
        engine::Log::Error("[GamePlay_Panel] No answer button to choose");
        return;
    }
    chosen->SelectAnswer(nullptr);
}

// The player's wrong pick turns red as the good answer turns green, so the
// player sees both at once.
void GamePlay_Panel::DisplayGoodAnswer() {
    if (!current) return;
    for (auto& b : current->listAnswer)
        if (b && b->chosen && !b->goodAnswer) b->MarkWrong();
    // Stops at the first good button, because its DisplayAnswer also asks the director for the
    // scores; MarkWrong above does not.
    for (auto& b : current->listAnswer)
        if (b && b->goodAnswer) return b->DisplayAnswer();
}

void GamePlay_Panel::ShowTurn(int number, int count) {
    if (textTurn) textTurn->text = std::to_string(number) + "/" + std::to_string(count);
}

// A bot's choice at the reveal: its name on the good button, or on one of
// the wrong ones.
void GamePlay_Panel::ShowBotPick(const std::string& name, bool right) {
    if (!current) return;
    std::vector<InputButtonAnswer*> wrong;
    for (auto& b : current->listAnswer) {
        if (!b) continue;
        if (b->goodAnswer && right) return b->AddPick(name);
        if (!b->goodAnswer) wrong.push_back(b.get());
    }
    // Drawn anew for each call, so two wrong bots may land on different buttons or share one,
    // where AddPick joins their names.
    if (!wrong.empty()) wrong[engine::Random::Range(0, static_cast<int>(wrong.size()))]->AddPick(name);
}

// Runs for typed questions as well. With choices it comes at 0.6 s, while the buttons are still
// sliding in.
void GamePlay_Panel::StartReflectionOpponent() {
    if (MatchDirector::instance) MatchDirector::instance->ReflectionOpponents();
}

// --- keyboard and zoom ----------------------------------------------------

void GamePlay_Panel::DisplayKeyboard() {
    if (!keyBoard) return;
    engine::Tweens::MoveLocal(*keyBoard, initPosKeyBoard, kKeyboardSlideTime).SetEase(engine::Ease::OutBack);
}

void GamePlay_Panel::HideKeyBoard() {
    if (!keyBoard) return;
    // Measured from the saved position, not the current one, so repeated calls end at the same
    // place: a shown y of -300 hides at -1100.
    glm::vec3 hidden = initPosKeyBoard - glm::vec3(0.0f, kKeyboardDrop, 0.0f);
    engine::Tweens::MoveLocal(*keyBoard, hidden, kKeyboardSlideTime).SetEase(engine::Ease::InBack);
}

void GamePlay_Panel::DisplayZoomImage(bool display) {
    VibrationManager::VibrateLight();
    SetActive(exitZoom, display);
    glm::vec3 scale = display ? glm::vec3(1.0f) : saveScaleZoomImage;
    // Based on the saved height, so opening twice doesn't raise the picture twice.
    float y = display ? savePosZoomImage.y + distanceYZoom : savePosZoomImage.y;
    glm::vec3 buttonScale = display ? glm::vec3(0.0f) : saveScaleZoomButton;
    if (zoomImage) {
        // A quick open and close would otherwise leave two tweens writing the same scale; the move
        // and the button below are handled alike.
        engine::Tweens::Cancel(idZoomScale);
        idZoomScale = engine::Tweens::Scale(*zoomImage, scale, speedZoom).SetEase(engine::Ease::OutBack);
        engine::Tweens::Cancel(idZoomMove);
        idZoomMove = engine::Tweens::MoveLocalY(*zoomImage, y, speedZoom).SetEase(engine::Ease::OutBack);
    }
    if (buttonZoom) {
        engine::Tweens::Cancel(idZoomButton);
        idZoomButton = engine::Tweens::Scale(*buttonZoom, buttonScale, kZoomButtonTime);
    }
}
