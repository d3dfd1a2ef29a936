/*
 * Both controls run the base reward step first, then hand the same kRoomKeys amount to the key
 * manager.
 */
#include "rewards/tr_rewarded_buttons.h"

#include "economy/tr_key_manager.h"

void TR_GoToChestRoomRewardButton::CollectReward() {
    RewardedButton::CollectReward();
    TR_KeyManager::Instance()->AddKey(TR_KeyManager::kRoomKeys);
}

void TR_MoreKeysRewardedButton::CollectReward() {
    RewardedButton::CollectReward();
    TR_KeyManager::Instance()->AddKey(TR_KeyManager::kRoomKeys);
}
