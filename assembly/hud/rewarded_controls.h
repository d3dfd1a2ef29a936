#pragma once
// The rewarded controls of the HUD, one row each: the key of its placement in
// content/rewards.json's "placements" (the shipped file names each one, so
// the shipped placement is the fallback). Every rewarded control is made by
// MakeRewarded, so a new reward is one row here, one key in rewards.json and
// one RewardedButton class in rewards/ (the recipe is in docs/architecture.md).
#include <string>

#include "assembly/content.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace hud {

struct RewardedControl {
    const char* key;  // under "placements" in rewards.json
};

inline constexpr RewardedControl kTripleReward{"triple"};
inline constexpr RewardedControl kGameOverReward{"gameOver"};
inline constexpr RewardedControl kFreeCurrencyReward{"freeCurrency"};
inline constexpr RewardedControl kBubbleReward{"bubble"};
inline constexpr RewardedControl kMysteryReward{"mystery"};
inline constexpr RewardedControl kLeagueSkinReward{"leagueReward"};
inline constexpr RewardedControl kNewRegionReward{"newRegion"};
inline constexpr RewardedControl kMoreKeysReward{"treasureMoreKeys"};
inline constexpr RewardedControl kGoToRoomReward{"treasureGoToRoom"};
inline constexpr RewardedControl kReplayReward{"replay"};

// The placement the designer gives the control.
inline std::string Placement(const Content& c, const RewardedControl& control) {
    return c.String("rewards", std::string("placements/") + control.key);
}

// Makes `button` a rewarded control: a press asks for a video of the
// control's placement; the reward (B's CollectReward) comes after it.
template <class B>
B& MakeRewarded(const Content& c, engine::Button& button, const RewardedControl& control) {
    auto& rb = button.gameObject().template AddComponent<B>();
    rb.placementId = Placement(c, control);
    engine::Ref<B> ref(rb);
    button.AddListener([ref] {
        if (ref) ref->Press();
    });
    return rb;
}

}  // namespace hud
