/*
 * Hands the replay to the match director, if there is one.
 */
#include "rewards/rb_replay.h"

#include "director/match_director.h"

void RB_RePlay::CollectReward() {
    EnableButton();
    if (MatchDirector::instance) MatchDirector::instance->ReplayAfterReload();
}
