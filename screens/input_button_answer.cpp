/*
 * Takes one answer button through a question: slide-in, choice, reveal. SetAnswer restores the
 * look that Awake saved, then enables the button once it has arrived; SelectAnswer and the reveal
 * change colour, outline and scale freely, relying on the next SetAnswer to undo it. The enclosing
 * panel supplies the shared colours and disables the sibling buttons, while the match director
 * receives the reply and the request for scores.
 */
#include "screens/input_button_answer.h"

#include "director/match_director.h"
#include "platform/game_object.h"
#include "platform/tween.h"
#include "screens/gameplay_panel.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"

namespace {

// Both factors apply to saveScale, not to the current scale, so a chosen button revealed as good
// ends at 1.1 times its size, not 1.155.
constexpr float kPressScale = 1.05f;
constexpr float kRevealScale = 1.1f;
constexpr float kBumpTime = 0.1f;
constexpr glm::vec4 kWrongRed{1.0f, 0.0f, 0.0f, 1.0f};
// Wrong-answer shake: duration, strength (local units), vibrato, randomness (degrees).
constexpr float kShakeTime = 0.3f;
constexpr float kShakeStrength = 10.0f;
constexpr int kShakeVibrato = 30;
constexpr float kShakeRandomness = 90.0f;
constexpr float kRedHold = 0.5f;   // red before the fade back starts
constexpr float kRedFade = 0.5f;

}  // namespace

void InputButtonAnswer::Awake() {
    engine::GameObject& o = gameObject();
    image = o.GetComponent<engine::Image>();
    // Has to be read before any choice or reveal changes the look, since SetAnswer restores from
    // these values.
    if (image) colorInit = image->color;
    if (auto* s = o.GetComponent<engine::Shadow>()) colorInitShadow = s->effectColor;
    if (auto* l = o.GetComponent<engine::Outline>()) {
        colorInitOutline = l->effectColor;
        valueOutline = l->effectDistance;
    }
    saveScale = o.transform().localScale;
}

void InputButtonAnswer::Start() { gm = MatchDirector::instance; }

// Finds the nearest panel above the button, or nullptr if there is none; callers test for that.
GamePlay_Panel* InputButtonAnswer::Panel() const {
    for (engine::GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* p = o->GetComponent<GamePlay_Panel>()) return p;
    return nullptr;
}

void InputButtonAnswer::SetInteractable(bool on) {
    if (auto* b = gameObject().GetComponent<engine::Button>()) b->interactable = on;
}

bool InputButtonAnswer::interactable() const {
    auto* b = gameObject().GetComponent<engine::Button>();
    return b && b->IsInteractable();
}

void InputButtonAnswer::DisableButton() { SetInteractable(false); }

void InputButtonAnswer::SetAnswer(const std::string& _text, bool _goodAnswer) {
    engine::GameObject& o = gameObject();
    // Stays off during the slide, so the button takes no press before it has arrived.
    SetInteractable(false);
    if (image) image->color = colorInit;
    if (auto* s = o.GetComponent<engine::Shadow>()) s->effectColor = colorInitShadow;
    if (auto* l = o.GetComponent<engine::Outline>()) {
        l->effectColor = colorInitOutline;
        l->effectDistance = valueOutline;
    }
    o.transform().localScale = saveScale;

    // The rest position is wherever the button stands now, so it must be in its place when this is
    // called. With the default direction, a rest y of 200 starts the slide at -800.
    glm::vec3 rest = o.transform().localPosition;
    o.transform().localPosition = rest + directionHide * kSlideDistance;
    engine::Ref<InputButtonAnswer> self(this);
    // The button arrives and becomes pressable 0.6 s after the call: 0.1 of delay and 0.5 of
    // slide.
    engine::Tweens::MoveLocal(o, rest, kSlideTime)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(kSlideDelay)
        .SetOnComplete([self] {
            if (!self) return;
            if (self->haptics_) VibrationManager::VibrateLight();
            self->SetInteractable(true);
        });

    if (textAnswer) textAnswer->text = _text;
    goodAnswer = _goodAnswer;
    chosen = false;
    if (textPicks) textPicks->text = "";
}

void InputButtonAnswer::SelectAnswer(PlayerScript*) {
    // Read at the reveal, where the panel turns a chosen wrong button red.
    chosen = true;
    GamePlay_Panel* panel = Panel();
    if (panel) panel->DisableAllButton();
    if (auto* l = gameObject().GetComponent<engine::Outline>()) {
        if (panel) l->effectColor = panel->couleurSelect;
        // Doubles the current distance: 2 becomes 4 here, and 8 if this button is then revealed as
        // good.
        l->effectDistance *= 2.0f;
    }
    engine::Tweens::Scale(gameObject(), saveScale * kPressScale, kBumpTime);
    if (gm) gm->PlayerReplyAnswer(goodAnswer);
}

// The panel reveals whichever button holds the good answer, which need not be this one.
void InputButtonAnswer::SelectGoodAnswer() {
    if (auto* panel = Panel()) panel->DisplayGoodAnswer();
}

void InputButtonAnswer::RevealGood() {
    engine::GameObject& o = gameObject();
    if (haptics_) VibrationManager::VibrateMedium(cue::Right);
    GamePlay_Panel* panel = Panel();
    // Without a panel the colours stay as they are; only the outline distance and the scale
    // change.
    if (panel) colorStartTween = panel->couleurSuccess;
    if (image && panel) image->color = colorStartTween;
    if (auto* s = o.GetComponent<engine::Shadow>(); s && panel) s->effectColor = panel->couleurShadowSuccess;
    if (auto* l = o.GetComponent<engine::Outline>()) {
        if (panel) l->effectColor = panel->couleurOutlineSuccess;
        l->effectDistance *= 2.0f;
    }
    engine::Tweens::Scale(o, saveScale * kRevealScale, kBumpTime);
}

void InputButtonAnswer::RevealWrong() {
    engine::GameObject& o = gameObject();
    if (haptics_) VibrationManager::VibrateLight(cue::Wrong);
    engine::Tweens::ShakePosition(o, kShakeTime, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
    colorStartTween = kWrongRed;
    if (image) image->color = colorStartTween;
    engine::Ref<InputButtonAnswer> self(this);
    // ChangeColor starts from colorStartTween, set above. The button stays red for 0.5 s and is
    // back to its own colour at 1 s.
    engine::Tweens::Value(o, 0.0f, 1.0f, kRedFade, [self](float t) {
        if (self) self->ChangeColor(t);
    }).SetDelay(kRedHold);
}

void InputButtonAnswer::DisplayAnswer() {
    if (goodAnswer)
        RevealGood();
    else
        RevealWrong();
    // Asked for on either outcome, so a reveal should call DisplayAnswer on one button only.
    if (gm) gm->AddScoreToPlayers(false);
}

void InputButtonAnswer::MarkWrong() { RevealWrong(); }

void InputButtonAnswer::AddPick(const std::string& name) {
    if (!textPicks || name.empty()) return;
    // The first name goes in without a separator: "A", then "A, B".
    textPicks->text = textPicks->text.empty() ? name : textPicks->text + ", " + name;
}

void InputButtonAnswer::ChangeColor(float t) {
    if (image) image->color = glm::mix(colorStartTween, colorInit, t);  // exact at both ends
}
