#pragma once
// The devices of a window run: the sound device and the game controllers
// with their rumble, installed as the engine's sound and haptics services
// for the time of the window; the stand-ins come back before SDL closes.
#include "platform/desktop/gamepads.h"

class DesktopDevices {
public:
    DesktopDevices();
    ~DesktopDevices();
    DesktopDevices(const DesktopDevices&) = delete;
    DesktopDevices& operator=(const DesktopDevices&) = delete;

    engine::desktop::Gamepads& pads() { return pads_; }

private:
    engine::desktop::Gamepads pads_;
};
