/*
 * Flips the stored vibration setting and shows the result on the button.
 */
#include "services/settings_toggle_vibration.h"

#include "platform/log.h"
#include "services/settings.h"
#include "services/vibration_manager.h"

void ToggleVibration::Start() {
    if (!ButtonImage) return;
    ButtonImage->sprite = UserConfig::Vibration() ? ON : OFF;
}

void ToggleVibration::Toggle() {
    UserConfig::SetVibration(!UserConfig::Vibration());
    // The new value is stored before this check, so the switch still works when its images are not
    // set.
    if (!ButtonImage || !ON || !OFF) {
        engine::Log::Error("ToggleVibration : One or more public references aren't set. ");
        return;
    }
    if (!UserConfig::Vibration()) {
        ButtonImage->sprite = OFF;
    } else {
        ButtonImage->sprite = ON;
        // Vibrates on switching on alone, as a sample of what was enabled.
        VibrationManager::VibrateMedium();
    }
}
