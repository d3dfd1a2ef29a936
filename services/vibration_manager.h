#pragma once
// Haptic cues, callable from anywhere at any time; silent while the player
// has switched vibration off.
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

    static bool VibrationBool();
    static bool VibrationEnabled() { return VibrationBool(); }
    static bool HapticsSupported() { return true; }
};
