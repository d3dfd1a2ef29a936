/*
 * Names the haptic types and, as the desktop's way of playing one, writes that name to the log.
 */
#include "platform/services/haptics.h"

#include <string>

#include "platform/log.h"

namespace engine {

std::string_view ToString(HapticType type) {
    switch (type) {
    case HapticType::Selection: return "Selection";
    case HapticType::Success: return "Success";
    case HapticType::Warning: return "Warning";
    case HapticType::Failure: return "Failure";
    case HapticType::LightImpact: return "LightImpact";
    case HapticType::MediumImpact: return "MediumImpact";
    case HapticType::HeavyImpact: return "HeavyImpact";
    }
    // Only a value cast from outside the enumerators gets here; it is logged as "Haptic: ?".
    return "?";
}

void DesktopHaptics::Play(HapticType type) { Log::Info("Haptic: " + std::string(ToString(type))); }

}  // namespace engine
