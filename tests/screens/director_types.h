#pragma once
// Everything the match director and the seats refer to, so that the tests can
// create them as real components.
#include "match/game_manager.h"
#include "match/player_script.h"
#include "match/question_manager.h"
#include "platform/render_model.h"
#include "screens/ui_controller.h"
#include "world/level_manager_game.h"
#include "world/world_script.h"
