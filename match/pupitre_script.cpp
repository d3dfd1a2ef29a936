/*
 * Animates a podium: its buzzer cap, its screen and its exit. Awake puts a fresh screen under
 * posScreen. ActivateBuzzer lowers the cap, and OnCapDown then lights the screen in its waiting
 * colour and raises the cap again; SetColorBuzzer later shows the verdict. Both halves of the
 * cap's movement share one tween id and one remembered rest height.
 */
#include "match/pupitre_script.h"

#include "platform/engine.h"
#include "platform/render_model.h"
#include "platform/tween.h"

using engine::Tweens;

namespace {
constexpr float kDip = 0.05f;
constexpr float kDipTime = 0.05f;
constexpr float kSpringTime = 0.15f;
constexpr float kSinkDepth = 6.0f;
constexpr float kSinkTime = 0.5f;
}  // namespace

void PupitreScript::Awake() {
    if (!posScreen) return;
    // Old children are cleared even when there is no template to replace them.
    for (auto& child : posScreen->children()) engine::Destroy(*child);
    if (!screenTemplate) return;
    auto& screen = engine::Instantiate(*screenTemplate, posScreen.get(), posScreen->transform().position(),
                                       posScreen->transform().rotation());
    currentScreen = screen.GetComponent<ScriptScreen>();
    if (currentScreen) currentScreen->SetBorder(bordermat);
}

void PupitreScript::ActivateBuzzer() {
    if (!buzzerButton) return;
    // The rest height is the cap's height before its first buzz, so that a
    // buzz arriving during another one does not sink the cap for good.
    if (!restKnown_) {
        restHeight_ = buzzerButton->transform().localPosition.y;
        restKnown_ = true;
    }
    // Stops whichever half is still running, so that two tweens never move the cap at once.
    Tweens::Cancel(idTweenCap_);
    engine::Ref<PupitreScript> self(this);
    // The target is measured from the rest height, not the current one: a cap resting at 1.00 goes
    // to 0.95 even if pressed again halfway.
    idTweenCap_ = Tweens::MoveLocalY(*buzzerButton, restHeight_ - kDip, kDipTime).SetOnComplete([self] {
        if (self) self->OnCapDown();
    });
}

void PupitreScript::OnCapDown() {
    DisplayInfoBuzzer(true);
    if (effectParticule) effectParticule->Play();
    if (buzzerButton) idTweenCap_ = Tweens::MoveLocalY(*buzzerButton, restHeight_, kSpringTime);
}

void PupitreScript::DisplayInfoBuzzer(bool display) {
    if (!currentScreen) return;
    if (display) {
        // The colour is reset before the screen appears, so the last verdict does not show.
        currentScreen->SetColorBuzzer(State::Wait);
        currentScreen->Display(true);
    } else {
        currentScreen->Display(false);
    }
}

void PupitreScript::SetColorBuzzer(State state) {
    if (currentScreen) currentScreen->SetColorBuzzer(state);
}

void PupitreScript::ActivateEffect() {
    for (auto& obj : listObjActivable)
        if (obj) obj->SetActive(true);
}

void PupitreScript::Hide() {
    // Counted from the present position, so a second call would sink the podium further.
    const glm::vec3 down = transform().position() - glm::vec3(0.0f, kSinkDepth, 0.0f);
    Tweens::Move(gameObject(), down, kSinkTime);
}
