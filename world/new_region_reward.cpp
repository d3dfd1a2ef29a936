/*
 * Calls EnableButton, then has the world map unlock the next localisation in list order.
 */
#include "world/new_region_reward.h"

#include "platform/log.h"
#include "world/world_script.h"

void NewRegionReward::CollectReward() {
    EnableButton();
    if (!worldScript) {
        engine::Log::Error("NewRegionReward : no world map to unlock a region on");
        return;
    }
    worldScript->UnlockRegion(false);
}
