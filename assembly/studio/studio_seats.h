#pragma once
// The three seats: a PlayerScript on each seat root with every 3D anchor and
// designer value; bots carry their accuracy rows from studio.json "bots".
#include <string>
#include <vector>

#include "assembly/content.h"
#include "assembly/scene_kind.h"
#include "match/player_script.h"
#include "platform/engine.h"
#include "platform/ref.h"

namespace studio {

struct SeatTemplates {
    std::vector<engine::Ref<engine::GameObject>> men, women, podiums;
    engine::Ref<engine::GameObject> dieEffect;
};

// Seat `key` is "player", "bot1" or "bot2" under studio.json "seats". A
// capture seat (PlayerScript_UA) has no rank, idea bulb, die effect or
// accuracy rows.
PlayerScript& BuildSeat(engine::Engine& e, engine::GameObject& parent, const Content& c, const std::string& key,
                        bool isPlayer, const SeatTemplates& t, SceneKind kind = SceneKind::Game);
// Accuracy rows of one bot (studio.json "bots/<key>"): a row per kind of match.
std::vector<PlayerScript::PourcentageOpponent> ReadAccuracyRows(const Content& c, const std::string& key);

}  // namespace studio
