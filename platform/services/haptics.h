#pragma once

#include <string_view>
#include <vector>

namespace engine {

enum class HapticType { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

// "Selection", "Success", ... as written in logs.
std::string_view ToString(HapticType type);

// The device's haptics library. Whether vibration is switched on is the
// game's business; this only plays what it is asked to.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticType type) = 0;
};

// Test double: every haptic played, in order.
class RecordingHaptics : public Haptics {
public:
    void Play(HapticType type) override { played.push_back(type); }
    std::vector<HapticType> played;
};

// The desktop has no vibration motor: each haptic is logged at info level
// ("Haptic: Selection") so that developers can see them fire.
class DesktopHaptics : public Haptics {
public:
    void Play(HapticType type) override;
};

}  // namespace engine
