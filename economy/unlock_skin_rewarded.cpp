/*
 * Unlocks and selects the success panel's reward item, then restarts the game if a manager exists;
 * without a ShopItem it logs an error and changes nothing.
 */
#include "economy/unlock_skin_rewarded.h"

#include "economy/shop_item.h"
#include "match/game_manager.h"
#include "match/success_panel.h"
#include "platform/log.h"

void UnlockSkinRewarded::CollectReward() {
    auto* item = scriptParent ? dynamic_cast<ShopItem*>(scriptParent->itemToUnlock.get()) : nullptr;
    if (!item) {
        engine::Log::Error("UnlockSkinRewarded : the success panel has no reward item to unlock");
        return;
    }
    item->Unlock();
    item->Select();
    if (GameManager::instance) GameManager::instance->RestartGame();
}
