#include "assembly/rooms/shop_catalogue.h"

#include <algorithm>
#include <cctype>
#include <set>

#include <fmt/format.h>

#include "platform/log.h"

bool UsableItemId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char ch) {
        return std::isalnum(ch) || ch == '_' || ch == '-';
    });
}

namespace {

// Why an item's id cannot be used (empty when it can): the id is the item's
// preference key, so it must be unique across the shop.
std::string IdProblem(const std::string& id, std::set<std::string>& ids) {
    if (id.empty()) return "is missing";
    if (!UsableItemId(id)) return "has characters other than letters, digits, _ and -";
    if (!ids.insert(id).second) return "is repeated (another item of the shop has it)";
    return "";
}

void ReadList(const Content& c, const char* key, ShopCategoryItem category, std::set<std::string>& ids,
              std::vector<CatalogueEntry>& out) {
    // Item by item, so that a misspelt key inside an item is reported.
    const int n = c.ListSize("shop", key);
    bool anyDefault = false;
    const size_t first = out.size();
    for (int i = 0; i < n; ++i) {
        const std::string path = fmt::format("{}/{}", key, i);
        CatalogueEntry e;
        e.id = c.String("shop", path + "/id", "");
        if (const std::string why = IdProblem(e.id, ids); !why.empty()) {
            engine::Log::Warning(fmt::format("content shop.json: '{}/id' \"{}\" {}; the item is left out", path, e.id, why));
            c.Find("shop", path);  // told once, as a whole
            continue;
        }
        e.category = category;
        e.name = c.String("shop", path + "/name", e.id);
        // Flags a designer writes only where they hold.
        e.byDefault = c.Find("shop", path + "/default") && c.Bool("shop", path + "/default", false);
        e.league = c.Find("shop", path + "/league") && c.Bool("shop", path + "/league", false);
        if (category == ShopCategoryItem::SKIN) {
            studio::ModelLook def;
            def.name = e.id;
            e.model = studio::ReadModelLook(c, path, &def, "shop");
            e.model.name = e.id;
        } else {
            studio::PodiumLook def;
            def.name = e.id;
            e.podium = studio::ReadPodiumLook(c, path, &def, "shop");
            e.podium.name = e.id;
        }
        anyDefault = anyDefault || e.byDefault;
        out.push_back(std::move(e));
    }
    if (out.size() == first) {
        engine::Log::Warning(fmt::format("content shop.json: '{}' lists no item; the category gets a built-in one", key));
        CatalogueEntry e;
        e.id = category == ShopCategoryItem::SKIN ? "SkinBuiltIn" : "PodiumBuiltIn";
        e.name = "Classic";
        e.category = category;
        e.model.name = e.podium.name = e.id;
        ids.insert(e.id);
        out.push_back(e);
    }
    if (!anyDefault) {
        // A category needs an item to wear before anything is bought.
        engine::Log::Warning(fmt::format("content shop.json: '{}' has no default item; \"{}\" is unlocked by default",
                                         key, out[first].id));
        out[first].byDefault = true;
    }
}

}  // namespace

std::vector<CatalogueEntry> ReadCatalogue(const Content& c) {
    std::vector<CatalogueEntry> out;
    std::set<std::string> ids;
    ReadList(c, "skins", ShopCategoryItem::SKIN, ids, out);
    ReadList(c, "podiums", ShopCategoryItem::PUPITRE, ids, out);
    return out;
}
