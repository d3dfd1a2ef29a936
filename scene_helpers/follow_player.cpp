/*
 * Start records the gap to the player, and FixedUpdate then blends towards the player's position
 * less that gap.
 */
#include "scene_helpers/follow_player.h"

#include "platform/log.h"

void FollowPlayer::Start() {
    if (!player) {
        engine::Log::Error("FollowPlayer : nothing to follow");
        return;
    }
    offSet = player->transform().position() - transform().position();
}

void FollowPlayer::FixedUpdate() {
    if (!player) return;
    const glm::vec3 here = transform().position();
    // A remaining gap of 10 units becomes 9, then 8.1. The fraction applies per physics step, so a
    // different step rate changes how tightly the object follows.
    transform().SetPosition(glm::mix(here, player->transform().position() - offSet, kSmoothing));
}
