/*
 * Pays the region reward through unlockRegion, tested first because calling an empty std::function
 * throws.
 */
#include "rewards/new_region_reward.h"

#include "platform/log.h"

void NewRegionReward::CollectReward() {
    EnableButton();
    if (!unlockRegion || !unlockRegion()) engine::Log::Error("NewRegionReward : no world map to unlock a region on");
}
