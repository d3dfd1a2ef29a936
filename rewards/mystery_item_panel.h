/*
 * MysteryManager drives this class: it resets the buttons when the panel opens and later calls
 * PlayMysteryGiftUnlockSequence. That method's private follow-up steps run from tween completions
 * and end by calling the manager back. The references are public fields that may be empty; the
 * methods test them before use.
 */
#pragma once
// MysteryItemPanel: the MYSTERY panel's gift picture, gauge, percentage and
// buttons, and the gift's opening animation.
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/ref.h"
#include "platform/ui.h"

class MysteryItemPanel : public engine::Behaviour<MysteryItemPanel> {
public:
    engine::Ref<engine::GameObject> _continueButton;
    engine::Ref<engine::GameObject> _unlockMysteryUnlockableButton;
    engine::Ref<engine::GameObject> _noThanksButton;
    engine::Ref<engine::Text> _mysteryItemPercentage;
    engine::Ref<engine::GameObject> _mysteryImage;
    engine::Ref<engine::GameObject> _previewImage;
    engine::Ref<engine::Image> _mysteryFillingImage;
    engine::Ref<engine::ParticleSystem> _confettiParticles;

    // These hand out raw pointers that are null while the matching reference is empty, so callers
    // must test them.
    engine::GameObject* ContinueButton() const { return _continueButton.get(); }
    engine::GameObject* UnlockMysteryUnlockableButton() const { return _unlockMysteryUnlockableButton.get(); }
    engine::GameObject* NoThanksButton() const { return _noThanksButton.get(); }
    engine::Text* MysteryItemPercentage() const { return _mysteryItemPercentage.get(); }
    engine::GameObject* MysteryImage() const { return _mysteryImage.get(); }
    engine::GameObject* PreviewImage() const { return _previewImage.get(); }
    engine::Image* MysteryFillingImage() const { return _mysteryFillingImage.get(); }

    void ResetButtonScale();
    void SetPercentageText(const std::string& text);
    void SetGiftFillAmount(float amount);
    void DisplayUnlockButtons();
    void DisplayContinueButton();
    void PlayMysteryGiftUnlockSequence();
    void Hide();

private:
    // Each part is entered from the tween callback of the part before it; calling one directly
    // would skip the earlier animation.
    void SequencePartTwo();
    void SequencePartThree();
};
