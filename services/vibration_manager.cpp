/*
 * Pairs each haptic with a sound. Every Vibrate method passes a fixed haptic type to one of two
 * Play helpers: one lets SoundManager pick the sound by the kind of haptic, the other plays the
 * cue given by the caller. Both go through Haptic first, which alone checks the vibration switch,
 * so a switched-off vibration still leaves the sound to be played.
 */
#include "services/vibration_manager.h"

#include "platform/player_prefs.h"
#include "platform/services/services.h"
#include "services/sound_manager.h"

namespace {
// The vibration switch is read at every call, so a change in the settings
// takes effect at once.
void Haptic(engine::HapticType type) {
    if (!VibrationManager::VibrationBool()) return;
    engine::Services::Get().haptics->Play(type);
}

void Play(engine::HapticType type) {
    Haptic(type);
    // The text form of the type is the key for the sound, so it has to match the names in the
    // sound table.
    SoundManager::PlayHaptic(engine::ToString(type));
}

void Play(engine::HapticType type, std::string_view soundCue) {
    Haptic(type);
    // An empty cue stops here; passed on, it would be looked up as a cue name.
    if (!soundCue.empty()) SoundManager::Play(soundCue);
}
}  // namespace

// With nothing stored, vibration is on; a stored value other than 1 turns it off.
bool VibrationManager::VibrationBool() { return engine::PlayerPrefs::GetInt(Key_Vibration, 1) == 1; }

void VibrationManager::VibrateSelection() { Play(engine::HapticType::Selection); }
void VibrationManager::VibrateSuccess() { Play(engine::HapticType::Success); }
void VibrationManager::VibrateWarning() { Play(engine::HapticType::Warning); }
void VibrationManager::VibrateFailure() { Play(engine::HapticType::Failure); }
void VibrationManager::VibrateLight() { Play(engine::HapticType::LightImpact); }
void VibrationManager::VibrateMedium() { Play(engine::HapticType::MediumImpact); }
void VibrationManager::VibrateHeavy() { Play(engine::HapticType::HeavyImpact); }

void VibrationManager::VibrateSelection(std::string_view c) { Play(engine::HapticType::Selection, c); }
void VibrationManager::VibrateSuccess(std::string_view c) { Play(engine::HapticType::Success, c); }
void VibrationManager::VibrateWarning(std::string_view c) { Play(engine::HapticType::Warning, c); }
void VibrationManager::VibrateFailure(std::string_view c) { Play(engine::HapticType::Failure, c); }
void VibrationManager::VibrateLight(std::string_view c) { Play(engine::HapticType::LightImpact, c); }
void VibrationManager::VibrateMedium(std::string_view c) { Play(engine::HapticType::MediumImpact, c); }
void VibrationManager::VibrateHeavy(std::string_view c) { Play(engine::HapticType::HeavyImpact, c); }
