/*
 * Connects the settings overlay's controls to the stored settings. A press writes the new value
 * first, then has the sound manager apply it, plays a tick and redraws from the store, so picture
 * and label show what was really saved.
 */
#include "services/settings_switches.h"

#include <string>

#include "platform/log.h"
#include "services/settings.h"
#include "services/sound_manager.h"

bool ToggleSetting::IsOn() const {
    switch (setting) {
    case Setting::SoundFX: return UserConfig::SoundFX();
    case Setting::AmbientSound: return UserConfig::AmbientSound();
    case Setting::GamepadButtons: return UserConfig::GamepadButtons();
    }
    // Reached only if the field holds a value outside the enum.
    return false;
}

void ToggleSetting::Start() { Show(); }

void ToggleSetting::Toggle() {
    const bool on = !IsOn();
    switch (setting) {
    case Setting::SoundFX: UserConfig::SetSoundFX(on); break;
    case Setting::AmbientSound: UserConfig::SetAmbientSound(on); break;
    case Setting::GamepadButtons: UserConfig::SetGamepadButtons(on); break;
    }
    // Must follow the write, because it reads the switches back to start or stop the music.
    SoundManager::ApplySettings();
    SoundManager::Play(cue::Select);  // silent when effects were just switched off
    if (!ButtonImage || !ON || !OFF) {
        engine::Log::Error("ToggleSetting : One or more public references aren't set. ");
        return;
    }
    Show();
}

void ToggleSetting::Show() {
    if (ButtonImage) ButtonImage->sprite = IsOn() ? ON : OFF;
}

void VolumeSetting::Step(int direction) {
    // SetVolume limits the sum: 95 plus 10 is stored as 100.
    UserConfig::SetVolume(UserConfig::Volume() + (direction < 0 ? -kStep : kStep));
    SoundManager::ApplySettings();
    SoundManager::Play(cue::Select);
    Show();
}

void VolumeSetting::Show() {
    if (label) label->text = std::to_string(UserConfig::Volume()) + "%";
}
