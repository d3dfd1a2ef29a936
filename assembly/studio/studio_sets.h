#pragma once
// The studio room (floor, back wall, light panels) and the studio sets drawn
// per match by the level manager, plus the league set with its flag.
#include <vector>

#include "assembly/content.h"
#include "platform/engine.h"
#include "platform/ref.h"

class ScriptTheme;
class LevelManagerGame;

namespace studio {

void BuildRoom(engine::Engine& e, engine::GameObject& parent, const Content& c);
// One set per entry of studio.json "sets" (three built-in ones when missing).
std::vector<engine::Ref<ScriptTheme>> BuildSets(engine::Engine& e, engine::GameObject& parent, const Content& c);
ScriptTheme& BuildLeagueSet(engine::Engine& e, engine::GameObject& parent, const Content& c);
// The level manager with levels.json values and the given sets.
LevelManagerGame& BuildLevelManager(engine::Engine& e, const Content& c, const std::vector<engine::Ref<ScriptTheme>>& sets,
                                    ScriptTheme& league);

}  // namespace studio
