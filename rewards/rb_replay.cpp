#include "rewards/rb_replay.h"

#include "match/game_manager.h"

void RB_RePlay::CollectReward() {
    EnableButton();
    if (GameManager::instance) GameManager::instance->StartGame();
}
