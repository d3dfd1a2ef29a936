#pragma once
// The player's settings over the preference store. Switches are stored as 1
// or 0 and read as on only when the stored value is exactly 1.
#include "platform/component.h"

class UserConfig : public engine::Behaviour<UserConfig> {
public:
    static constexpr const char* Key_Vibration = "UserConfig_Vibration";
    static constexpr const char* Key_SoundFX = "UserConfig_SoundFX";
    static constexpr const char* Key_AmbientSound = "UserConfig_AmbiantSound";
    static constexpr const char* Key_AutoConnectFacebook = "UserConfig_AutoConnectFacebook";
    static constexpr const char* Key_Notifications = "UserConfig_Notifications";
    static constexpr const char* Key_GamepadButtons = "UserConfig_GamepadButtons";
    static constexpr const char* Key_BatterySaver = "UsercConfig_BatterySaver";
    static constexpr const char* Key_LeftHanded = "UserConfig_LeftHanded";
    static constexpr const char* Key_EasyMode = "UserConfig_EasyMode";
    static constexpr const char* Key_QualityLevel = "UserConfig_QualityLevel";
    static constexpr const char* Key_ShowControls = "UserConfig_ShowControls";
    // Loudness of effects and music in percent (0..100), default 80.
    static constexpr const char* Key_Volume = "UserConfig_Volume";
    static constexpr int kDefaultVolume = 80;

    // The gamepad-buttons read is cached until the next SetGamepadButtons.
    static bool modifiedGamepadSetting;
    static bool cacheGamepadButtons;

    static bool Vibration();
    static void SetVibration(bool on);
    static bool SoundFX();
    static void SetSoundFX(bool on);
    static bool AmbientSound();
    static void SetAmbientSound(bool on);
    static bool ShowControls();
    static void ShowControls(bool on);
    static void SetShowControls(bool on);
    static bool AutoConnectFacebook();
    static void SetFacebookAutoLogin(bool on);
    static bool Notifications();
    static void SetNotification(bool on);
    static bool GamepadButtons();
    static void SetGamepadButtons(bool on);
    static bool BatterySaver();
    static void BatterySaver(bool on);
    static bool LeftHanded();
    static void LeftHanded(bool on);
    static bool EasyMode();
    static void EasyMode(bool on);
    static int QualityLevel();
    static void QualityLevel(int level);
    // Stored values outside 0..100 read as the nearest end.
    static int Volume();
    static void SetVolume(int percent);
};
