#pragma once
// The shop's catalogue as the designer wrote it in content/shop.json
// ("skins", "podiums"): ids, display names, default and league flags and
// looks. Entries with an unusable id are left out with a message.
#include <string>
#include <vector>

#include "assembly/content.h"
#include "assembly/studio/studio_models.h"
#include "economy/shop_category_item.h"

struct CatalogueEntry {
    std::string id;    // the item's unique id: preference key and equipped file
    std::string name;  // shown on its card
    ShopCategoryItem category = ShopCategoryItem::UNDEFINED;
    bool byDefault = false;
    bool league = false;
    studio::ModelLook model;    // skins
    studio::PodiumLook podium;  // podiums
};

std::vector<CatalogueEntry> ReadCatalogue(const Content& c);
// Letters, digits, '_' and '-' only: ids are written unescaped in the files.
bool UsableItemId(const std::string& id);
