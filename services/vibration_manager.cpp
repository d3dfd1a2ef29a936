#include "services/vibration_manager.h"

#include "platform/player_prefs.h"
#include "platform/services/services.h"

namespace {
// The vibration switch is read at every call, so a change in the settings
// takes effect at once.
void Play(engine::HapticType type) {
    if (!VibrationManager::VibrationBool()) return;
    engine::Services::Get().haptics->Play(type);
}
}  // namespace

bool VibrationManager::VibrationBool() { return engine::PlayerPrefs::GetInt(Key_Vibration, 1) == 1; }

void VibrationManager::VibrateSelection() { Play(engine::HapticType::Selection); }
void VibrationManager::VibrateSuccess() { Play(engine::HapticType::Success); }
void VibrationManager::VibrateWarning() { Play(engine::HapticType::Warning); }
void VibrationManager::VibrateFailure() { Play(engine::HapticType::Failure); }
void VibrationManager::VibrateLight() { Play(engine::HapticType::LightImpact); }
void VibrationManager::VibrateMedium() { Play(engine::HapticType::MediumImpact); }
void VibrationManager::VibrateHeavy() { Play(engine::HapticType::HeavyImpact); }
