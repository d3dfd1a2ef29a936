#pragma once
// The league's globe in 3D (content/league.json): the earth mesh coloured
// from the land mask made by tools/globe/, one pin per localisation at its
// latitude and longitude with its flag, popup and markers, the world map
// component, the idle spin and the anchor of the reward model.
#include <string>
#include <vector>

#include "assembly/content.h"
#include "platform/engine.h"
#include "platform/ref.h"

class ScriptLocalisation;
class WorldScript;

struct LeagueWorld {
    engine::Ref<engine::GameObject> root;  // shown with the league screen
    engine::Ref<WorldScript> world;
    engine::Ref<engine::GameObject> rewardAnchor;
    // Each pin with the shop item id of its reward, resolved once the shop
    // is built.
    std::vector<std::pair<engine::Ref<ScriptLocalisation>, std::string>> rewards;
};

// --league-seconds: replaces the designer's chrono length for the run (-1: none).
void SetLeagueSecondsOverride(int seconds);

LeagueWorld BuildLeagueWorld(engine::Engine& e, const Content& c, const glm::vec3& cameraPosition);
// Gives every pin its shop item; a missing item is reported (once per run
// when `report`).
void ResolveLeagueRewards(engine::Engine& e, const LeagueWorld& league, bool report);
// Triangles of the earth mesh (for the performance notes).
int GlobeTriangleCount(const LeagueWorld& league);
