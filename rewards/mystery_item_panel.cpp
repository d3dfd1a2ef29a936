/*
 * Runs the gift's opening as a chain of tweens: a shake, a stretch, then the reveal, each step
 * started by the completion of the one before. The last step reports to MysteryManager, which
 * hands out the gift, and then swaps the buttons. Buttons are shown and hidden by scale, not by
 * activation, and empty references are skipped.
 */
#include "rewards/mystery_item_panel.h"

#include "platform/transform.h"
#include "platform/tween.h"
#include "rewards/mystery_manager.h"
#include "services/vibration_manager.h"

namespace {
void ScaleNow(engine::GameObject* o, float s) {
    if (o) o->transform().localScale = glm::vec3(s);
}
void PopTo(engine::GameObject* o, float scale, float time) {
    if (!o) return;
    // A pop still running would go on writing the scale, for example when DisplayContinueButton
    // shrinks a no-thanks button that is still growing.
    engine::Tweens::CancelAll(*o);
    engine::Tweens::Scale(*o, glm::vec3(scale), time).SetEase(engine::Ease::OutBack);
}
}  // namespace

void MysteryItemPanel::ResetButtonScale() {
    ScaleNow(_continueButton.get(), 0.0f);
    ScaleNow(_unlockMysteryUnlockableButton.get(), 0.0f);
    ScaleNow(_noThanksButton.get(), 0.0f);
}

void MysteryItemPanel::SetPercentageText(const std::string& text) {
    if (_mysteryItemPercentage) _mysteryItemPercentage->text = text;
}

void MysteryItemPanel::SetGiftFillAmount(float amount) {
    if (_mysteryFillingImage) _mysteryFillingImage->fillAmount = amount;
}

void MysteryItemPanel::DisplayUnlockButtons() {
    PopTo(_unlockMysteryUnlockableButton.get(), 1.0f, 0.3f);
    PopTo(_noThanksButton.get(), 1.0f, 0.3f);
    if (_mysteryItemPercentage) _mysteryItemPercentage->gameObject().SetActive(false);
}

void MysteryItemPanel::DisplayContinueButton() {
    PopTo(_continueButton.get(), 1.0f, 0.3f);
    PopTo(_noThanksButton.get(), 0.0f, 0.2f);
}

void MysteryItemPanel::PlayMysteryGiftUnlockSequence() {
    // Without the picture nothing here starts, so the manager is not told that the gift opened.
    if (!_mysteryImage) return;
    auto& image = *_mysteryImage;
    // Read once, before either tween moves the picture, so both offsets share one starting point:
    // from (0, 0) it shakes towards (-10, 10).
    const glm::vec3 p = image.transform().localPosition;
    engine::Tweens::MoveLocalX(image, p.x - 10.0f, 0.02f).SetLoopPingPong(5);
    engine::Ref<MysteryItemPanel> self(this);
    // Both shakes have the same length and loop count, so one completion, on the Y move, is enough
    // to start the next step once.
    engine::Tweens::MoveLocalY(image, p.y + 10.0f, 0.02f).SetLoopPingPong(5).SetOnComplete([self] {
        if (self) self->SequencePartTwo();
    });
    MysteryManager::Instance()->LaunchLoopingVibrations(0.2f, 0.04f);
}

void MysteryItemPanel::SequencePartTwo() {
    if (!_mysteryImage) return;
    engine::Tweens::ScaleX(*_mysteryImage, 0.5f, 0.5f).SetEase(engine::Ease::OutSine);
    engine::Ref<MysteryItemPanel> self(this);
    engine::Tweens::ScaleY(*_mysteryImage, 1.25f, 0.5f).SetEase(engine::Ease::OutSine).SetOnComplete([self] {
        if (self) self->SequencePartThree();
    });
}

void MysteryItemPanel::SequencePartThree() {
    if (_mysteryImage) engine::Tweens::Scale(*_mysteryImage, glm::vec3(0.0f), 0.1f);
    if (_previewImage) _previewImage->SetActive(true);
    if (_confettiParticles) _confettiParticles->Play();
    MysteryManager::Instance()->OnGiftOpenedSequenceEnded();
    VibrationManager::VibrateSuccess();
    DisplayContinueButton();
}

void MysteryItemPanel::Hide() { gameObject().SetActive(false); }
