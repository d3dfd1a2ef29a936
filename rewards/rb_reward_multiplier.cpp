/*
 * Overrides CollectReward without calling the base, so only the log line runs.
 */
#include "rewards/rb_reward_multiplier.h"

#include "platform/log.h"

void RB_RewardMultiplier::CollectReward() { engine::Log::Debug("CODE YOUR OWN BEHAVIOUR HERE"); }
