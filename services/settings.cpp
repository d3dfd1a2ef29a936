/*
 * Reads and writes the player's settings straight through the preference store, so a setter's
 * value is what the next getter sees. On/off settings share two helpers that fix how a switch is
 * stored, and each getter supplies the value used before the player has chosen. Gamepad buttons
 * alone keep a copy in memory, and volume alone is limited to a range.
 */
#include "services/settings.h"

#include <algorithm>

#include "platform/player_prefs.h"

// Starts true so that the first read goes to the store; the false below is never returned before
// that.
bool UserConfig::modifiedGamepadSetting = true;
bool UserConfig::cacheGamepadButtons = false;

namespace {
// A stored 2 or -1 reads as off, whatever the default.
bool ReadSwitch(const char* key, int def) { return engine::PlayerPrefs::GetInt(key, def) == 1; }
void WriteSwitch(const char* key, bool on) { engine::PlayerPrefs::SetInt(key, on ? 1 : 0); }
}  // namespace

bool UserConfig::Vibration() { return ReadSwitch(Key_Vibration, 1); }
void UserConfig::SetVibration(bool on) { WriteSwitch(Key_Vibration, on); }
bool UserConfig::SoundFX() { return ReadSwitch(Key_SoundFX, 1); }
void UserConfig::SetSoundFX(bool on) { WriteSwitch(Key_SoundFX, on); }
bool UserConfig::AmbientSound() { return ReadSwitch(Key_AmbientSound, 1); }
void UserConfig::SetAmbientSound(bool on) { WriteSwitch(Key_AmbientSound, on); }
bool UserConfig::ShowControls() { return ReadSwitch(Key_ShowControls, 1); }
void UserConfig::ShowControls(bool on) { WriteSwitch(Key_ShowControls, on); }
void UserConfig::SetShowControls(bool on) { WriteSwitch(Key_ShowControls, on); }
bool UserConfig::AutoConnectFacebook() { return ReadSwitch(Key_AutoConnectFacebook, 0); }
void UserConfig::SetFacebookAutoLogin(bool on) { WriteSwitch(Key_AutoConnectFacebook, on); }
bool UserConfig::Notifications() { return ReadSwitch(Key_Notifications, 0); }
void UserConfig::SetNotification(bool on) { WriteSwitch(Key_Notifications, on); }
bool UserConfig::BatterySaver() { return ReadSwitch(Key_BatterySaver, 0); }
void UserConfig::BatterySaver(bool on) { WriteSwitch(Key_BatterySaver, on); }
bool UserConfig::LeftHanded() { return ReadSwitch(Key_LeftHanded, 0); }
void UserConfig::LeftHanded(bool on) { WriteSwitch(Key_LeftHanded, on); }
bool UserConfig::EasyMode() { return ReadSwitch(Key_EasyMode, 0); }
void UserConfig::EasyMode(bool on) { WriteSwitch(Key_EasyMode, on); }
// Neither the read nor the write limits the level, so callers must cope with any stored int.
int UserConfig::QualityLevel() { return engine::PlayerPrefs::GetInt(Key_QualityLevel, 3); }
void UserConfig::QualityLevel(int level) { engine::PlayerPrefs::SetInt(Key_QualityLevel, level); }

bool UserConfig::GamepadButtons() {
    if (modifiedGamepadSetting) {
        cacheGamepadButtons = ReadSwitch(Key_GamepadButtons, 0);
        modifiedGamepadSetting = false;
    }
    return cacheGamepadButtons;
}

void UserConfig::SetGamepadButtons(bool on) {
    // Drops the cached copy; without this GamepadButtons() would keep returning the old state
    // after the write.
    modifiedGamepadSetting = true;
    WriteSwitch(Key_GamepadButtons, on);
}

// Limited on reading as well as on writing: a stored 150 reads as 100.
int UserConfig::Volume() { return std::clamp(engine::PlayerPrefs::GetInt(Key_Volume, kDefaultVolume), 0, 100); }
void UserConfig::SetVolume(int percent) { engine::PlayerPrefs::SetInt(Key_Volume, std::clamp(percent, 0, 100)); }
