#pragma once
// The rewards and player services of the scene: the services that live for
// the whole run (made once: the video service with its video screen, the
// consent service with its window, the remote question count, social and
// attribution), and what each scene adds to the HUD (the reward bubbles, the
// payout buttons, the free-coins button, the mystery panel, the notice).
// Designer values come from content/rewards.json (keys in docs/content.md).
#include "assembly/content.h"
#include "assembly/hud/hud_builder.h"
#include "platform/engine.h"

void BuildRunServices(engine::Engine& engine, const Content& content);
void BuildRewardsHud(engine::Engine& engine, const Content& content, Hud& hud);
