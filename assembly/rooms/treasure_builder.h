#pragma once
// The treasure room in the scene, from content/shop.json "treasure": the key
// keeper, the room's 3D set with its row of chests and the stand of the
// skin on offer, a tap card over each chest on the TREASURE_ROOM panel, the
// camera's place in the room, and the key a won match hands out on the
// success screen.
#include "assembly/content.h"
#include "platform/engine.h"

struct Hud;

void BuildTreasureRoom(engine::Engine& e, const Content& c, Hud& hud);
