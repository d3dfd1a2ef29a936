/*
 * Finds the reward item through the success panel, unlocks it before selecting it, and restarts
 * the match last.
 */
#include "rewards/unlock_skin_rewarded.h"

#include "economy/shop_item.h"
#include "director/match_director.h"
#include "platform/log.h"
#include "screens/panel_operations.h"

void UnlockSkinRewarded::CollectReward() {
    RewardedButton::CollectReward();
    auto* panel = dynamic_cast<SuccessScreenOperations*>(scriptParent.get());
    // dynamic_cast passes null through, so a missing panel, another kind of panel and a missing
    // item all reach the one error below.
    auto* item = panel ? dynamic_cast<ShopItem*>(panel->ItemToUnlock()) : nullptr;
    if (!item) {
        engine::Log::Error("UnlockSkinRewarded : the success panel has no reward item to unlock");
        return;
    }
    item->Unlock();
    item->Select();
    if (auto* match = MatchDirector::instance.get()) match->RestartGame();
}
