#pragma once
// The shop in the scene, from content/shop.json: the item templates (skins
// and podiums built from primitives), the shop's 3D set with a stand and a
// camera viewpoint per category, one scrolling row of item cards per category
// on the SHOP panel, the shop manager and the display that dresses the
// player's seat. Returns the catalogue's templates for the other builders.
#include <string>
#include <vector>

#include "assembly/content.h"
#include "economy/shop_category_item.h"
#include "platform/engine.h"
#include "platform/ref.h"

struct Hud;
struct Studio;
class ShopManager;

struct ShopScene {
    engine::Ref<ShopManager> manager;
    engine::Ref<engine::GameObject> world;  // SHOP_WORLD_GO
};

ShopScene BuildShop(engine::Engine& e, const Content& c, const Studio& studio, Hud& hud);
