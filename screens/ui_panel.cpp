/*
 * Runs a panel's show and hide. Each of the four calls stops the tween in ltid before it touches
 * the alpha, sets input and the object's active state, and calls the animation hooks last. Without
 * a CanvasGroup there is no alpha or input to set, and the panel just switches on or off.
 */
#include "screens/ui_panel.h"

#include "platform/game_object.h"
#include "platform/tween.h"
#include "screens/ui_controller.h"
#include "screens/ui_panel_animation.h"

namespace {

// The controller's fade ease; linear while there is no controller.
const engine::AnimationCurve& FadeEase() {
    // Static, because the function returns a reference that must outlive the call.
    static const engine::AnimationCurve kLinear;
    return UIController::Instance ? UIController::Instance->AnimationEase : kLinear;
}

}  // namespace

void UIPanel::Awake() {
    panelAnimations.clear();
    for (auto* a : gameObject().GetComponents<UIPanelAnimation>()) panelAnimations.emplace_back(a);
}

engine::CanvasGroup* UIPanel::Group() {
    if (!group_) group_ = gameObject().GetComponent<engine::CanvasGroup>();
    return group_.get();
}

void UIPanel::SetGroupInput(bool on) {
    if (auto* g = Group()) {
        g->interactable = on;
        g->blocksRaycasts = on;
    }
}

void UIPanel::ShowInstantly() {
    gameObject().SetActive(true);
    engine::Tweens::Cancel(ltid);
    SetGroupInput(true);
    if (auto* g = Group()) g->alpha = 1.0f;
    for (auto& a : panelAnimations)
        if (a) a->ShowAnimation(0.0f);
}

void UIPanel::Show(float animDuration) {
    gameObject().SetActive(true);
    engine::Tweens::Cancel(ltid);
    SetGroupInput(true);
    if (Group()) {
        // Unscaled, so a frozen game clock does not stop the screens.
        ltid = engine::Tweens::Alpha(gameObject(), 1.0f, animDuration).SetEase(FadeEase()).SetIgnoreTimeScale();
    }
    for (auto& a : panelAnimations)
        if (a) a->ShowAnimation(animDuration);
}

void UIPanel::Hide(float animDuration) {
    engine::Tweens::Cancel(ltid);
    // Input goes off at the start of the fade, so a panel on its way out takes no more clicks.
    SetGroupInput(false);
    if (Group()) {
        // The controller's duration replaces the argument for the fade alone; the animations below
        // still get animDuration.
        float duration = UIController::Instance ? UIController::Instance->AnimationDuration : animDuration;
        engine::Ref<engine::GameObject> self(&gameObject());
        ltid = engine::Tweens::Alpha(gameObject(), 0.0f, duration)
                   .SetEase(FadeEase())
                   .SetIgnoreTimeScale()
                   .SetOnComplete([self] {
                       // Deactivated only once the fade ends, as an inactive object wouldn't be
                       // drawn fading.
                       if (self) self->SetActive(false);
                   });
    } else {
        gameObject().SetActive(false);  // nothing to fade
    }
    for (auto& a : panelAnimations)
        if (a) a->HideAnimation(animDuration);
}

void UIPanel::HideInstantly() {
    engine::Tweens::Cancel(ltid);
    if (auto* g = Group()) g->alpha = 0.0f;
    SetGroupInput(false);
    gameObject().SetActive(false);
    for (auto& a : panelAnimations)
        if (a) a->HideAnimation(0.0f);
}
