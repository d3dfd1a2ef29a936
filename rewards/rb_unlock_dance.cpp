/*
 * Calls EnableButton, then has the mystery manager animate the gift and store its index.
 */
#include "rewards/rb_unlock_dance.h"

#include "platform/log.h"
#include "rewards/mystery_manager.h"

void RB_UnlockDance::CollectReward() {
    engine::Log::Debug("BUTTON CLICKED");
    EnableButton();
    MysteryManager::Instance()->UnlockMysteryGift();
}
