#pragma once
// Haptic cues, callable from anywhere at any time; silent while the player
// has switched vibration off. Each cue is also a moment for a sound: the
// plain form plays the sound of the haptic's kind (content/sounds.json,
// "haptics"), the form with a cue name plays that sound instead (an empty
// name: none). Sounds follow the sound-effects switch, not the vibration one.
#include <string_view>

#include "platform/component.h"

class VibrationManager : public engine::Behaviour<VibrationManager> {
public:
    static constexpr const char* Key_Vibration = "UserConfig_Vibration";

    static void VibrateSelection();
    static void VibrateSuccess();
    static void VibrateWarning();
    static void VibrateFailure();
    static void VibrateLight();
    static void VibrateMedium();
    static void VibrateHeavy();

    static void VibrateSelection(std::string_view soundCue);
    static void VibrateSuccess(std::string_view soundCue);
    static void VibrateWarning(std::string_view soundCue);
    static void VibrateFailure(std::string_view soundCue);
    static void VibrateLight(std::string_view soundCue);
    static void VibrateMedium(std::string_view soundCue);
    static void VibrateHeavy(std::string_view soundCue);

    static bool VibrationBool();
    static bool VibrationEnabled() { return VibrationBool(); }
    static bool HapticsSupported() { return true; }
};
