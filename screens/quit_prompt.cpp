/*
 * Shows and hides the quit card, whose own active state is the only record of being open, and
 * passes a confirmed quit to the engine.
 */
#include "screens/quit_prompt.h"

#include "platform/engine.h"
#include "services/vibration_manager.h"

engine::Ref<QuitPrompt> QuitPrompt::instance;

void QuitPrompt::Awake() {
    instance = this;
    if (overlay) overlay->SetActive(false);
}

void QuitPrompt::Open() {
    // Without an overlay there is nothing to confirm on, so no prompt opens; a second call while
    // the card is up does not vibrate again.
    if (!overlay || isOpen() || !engine::Engine::Get().quitAllowed()) return;
    VibrationManager::VibrateSelection();
    overlay->SetActive(true);
}

void QuitPrompt::Cancel() {
    if (overlay) overlay->SetActive(false);
}

void QuitPrompt::Quit() {
    Cancel();
    engine::Engine::Get().RequestQuit();
}
