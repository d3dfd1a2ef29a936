/*
 * Swaps the engine's sound and haptics services for real devices while the object lives.
 */
#include "app/desktop_devices.h"

#include "platform/desktop/mixer_sound.h"
#include "platform/services/services.h"
#include "services/sound_manager.h"

DesktopDevices::DesktopDevices() {
    engine::Services::Get().sound = std::make_unique<engine::desktop::MixerSound>();
    engine::Services::Get().haptics = std::make_unique<engine::desktop::GamepadHaptics>(pads_);
    SoundManager::ApplySettings();
}

DesktopDevices::~DesktopDevices() {
    // Must happen in the destructor's body: pads_, which the haptics were built on, is destroyed
    // right after it.
    engine::Services::Get().sound = std::make_unique<engine::SilentSound>();
    engine::Services::Get().haptics = std::make_unique<engine::DesktopHaptics>();
}
