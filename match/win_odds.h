#pragma once
// The exact chance that the player wins a match against the two bots, for
// tuning them: the player answers right with probability `p`, and each
// question is scored as the match scores it (the player's outcome first,
// then each bot by its row against the new score; a tie goes to the player).
#include "match/player_script.h"

double PlayerWinChance(const PlayerScript::PourcentageOpponent& bot1, const PlayerScript::PourcentageOpponent& bot2,
                       int turns, double p);
