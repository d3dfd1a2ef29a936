/*
 * Builds the shop from its catalogue: a model template for each item, a set with two stands and
 * two viewpoints, and a scrolling row of cards for each of two categories. The catalogue's order
 * ties these together, as entry i of models belongs to item i and Row hands it to that item's
 * card. Templates and set come first, because cards point at templates and rows at viewpoints.
 * ShopManager then receives prices, draw settings, tabs and rows. Without the HUD's shopRows no
 * cards are built, though the rest still is.
 */
#include "assembly/rooms/shop_builder.h"

#include <fmt/format.h>

#include "assembly/designer_fields.h"
#include "assembly/hud/hud_builder.h"
#include "scene_helpers/hud_scroll_hint.h"
#include "scene_helpers/hud_scroll_row.h"
#include "assembly/hud/hud_widgets.h"
#include "assembly/rooms/shop_catalogue.h"
#include "assembly/studio/studio_builder.h"
#include "assembly/studio/studio_models.h"
#include "assembly/studio/studio_parts.h"
#include "economy/equipped_items_displayer.h"
#include "economy/item_category.h"
#include "economy/shop_item.h"
#include "economy/shop_manager.h"
#include "economy/shop_tab.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/render_model.h"

using engine::Mesh;

namespace {

using studio::Part;

struct ShopWorld {
    engine::GameObject* root = nullptr;
    engine::GameObject* skinStand = nullptr;
    engine::GameObject* podiumStand = nullptr;
    engine::GameObject* skinCamera = nullptr;
    engine::GameObject* podiumCamera = nullptr;
};

// Makes two levels: the base carries the plinth and rim, while the returned child is the place for
// the model, so turning the child leaves the plinth alone.
engine::GameObject& Stand(engine::Engine& e, engine::GameObject& root, const Content& c, const char* name, glm::vec3 at,
                          float drop = 0.0f) {
    const glm::vec4 color = c.Color("shop", "world/stand");
    const glm::vec4 trim = c.Color("shop", "world/standTrim");
    auto& base = studio::Anchor(e, root, std::string(name) + "Base", at);
    Part(e, base, "Plinth", {Mesh::Cylinder, color, {0.0f, 0.15f, 0.0f}, {1.7f, 0.3f, 1.7f}});
    Part(e, base, "Rim", {Mesh::Cylinder, trim, {0.0f, 0.31f, 0.0f}, {1.78f, 0.04f, 1.78f}, {}, true});
    // Models face +z; the stand turns them round to the camera.
    auto& turn = studio::Anchor(e, base, name, {0.0f, 0.33f - drop, 0.0f});
    turn.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    return turn;
}

// The key is both the object's name and part of its path: "skinCamera" reads
// world/skinCamera/position and world/skinCamera/lookAt. The result is a marker without a camera
// of its own; Row stores it as the category's posCamera.
engine::GameObject& Viewpoint(engine::Engine& e, engine::GameObject& root, const Content& c, const std::string& key) {
    auto& o = e.CreateObject(key, &root);
    studio::PlaceLookingAt(o, c.Vec3("shop", "world/" + key + "/position"), c.Vec3("shop", "world/" + key + "/lookAt"));
    return o;
}

// The shop's own set, away from the studio: a floor, a back wall with light
// strips, and a turning stand per category.
ShopWorld BuildShopWorld(engine::Engine& e, const Content& c) {
    ShopWorld w;
    auto& root = e.CreateObject("ShopWorld");
    root.transform().localPosition = c.Vec3("shop", "world/position");
    w.root = &root;
    Part(e, root, "Floor", {Mesh::Cube, c.Color("shop", "world/floor"), {0.0f, -0.1f, 1.0f}, {14.0f, 0.2f, 12.0f}});
    const glm::vec4 wall = c.Color("shop", "world/wall");
    // The wall's front face is at z 5.4 (5.5 less half of 0.2) and the strips below end at 5.375,
    // just in front of it, so moving the wall means moving them too. Their centres run from x -6
    // to 6, within the wall's -7 to 7.
    Part(e, root, "Wall", {Mesh::Cube, wall, {0.0f, 3.0f, 5.5f}, {14.0f, 6.5f, 0.2f}});
    // The light strips stay below the screen's header (title, counter).
    for (int i = -3; i <= 3; ++i)
        Part(e, root, fmt::format("Strip{}", i + 3), {Mesh::Cube, {1.0f, 0.85f, 0.4f, 1.0f}, {2.0f * i, 2.75f, 5.35f}, {0.18f, 1.0f, 0.05f}, {}, true});
    // A contestant's body starts above its feet' place (a podium hides the
    // rest in the studio): lowered so that it stands on the plinth.
    w.skinStand = &Stand(e, root, c, "SkinStand", c.Vec3("shop", "world/skinStand"),
                         c.Float("shop", "world/skinDrop", {0, 2}));
    w.podiumStand = &Stand(e, root, c, "PodiumStand", c.Vec3("shop", "world/podiumStand"));
    w.skinCamera = &Viewpoint(e, root, c, "skinCamera");
    w.podiumCamera = &Viewpoint(e, root, c, "podiumCamera");
    return w;
}

// The template stays outside the scene and reaches the card as its _objectToSpawn. A SKIN is built
// from item.model, any other category from item.podium, and screen is used for podiums alone.
engine::GameObject& BuildTemplate(engine::Engine& e, const Content& c, const CatalogueEntry& item,
                                  engine::GameObject& screen) {
    // Not the item's id: that names its card, found by name by scripts.
    auto& t = e.CreateTemplate(item.id + "Model");
    if (item.category == ShopCategoryItem::SKIN)
        studio::BuildModel(e, t, item.model, c);
    else
        studio::BuildPodium(e, t, item.podium, screen, c);
    return t;
}

// --- cards --------------------------------------------------------------------------

using ItemFields = DesignerFields<ShopItem>;
// The empty section means that the keys sit at the top level of shop.json. Card also reads
// itemDeselectedColor directly for the first background, so a fresh card already agrees with this
// field.
const ItemFields kItemFields{"shop",
                             "",
                             {
                                 {"itemSelectedColor", ItemFields::Color(&ShopItem::SelectedColor)},
                                 {"itemDeselectedColor", ItemFields::Color(&ShopItem::DeselectedColor)},
                             }};

constexpr glm::vec2 kCard{220.0f, 300.0f};
// Distance between card centres; with cards 220 wide it leaves a gap of 20. The scroll step and
// Row's overflow test use it too, so they follow a change here.
constexpr float kStep = 240.0f;

// A small flat picture of the item in its own colours.
void CardPicture(hud::Builder& b, engine::GameObject& card, const CatalogueEntry& item) {
    auto box = [&](const char* name, glm::vec2 pos, glm::vec2 size, glm::vec4 color) { b.Box(name, card, pos, size, color); };
    if (item.category == ShopCategoryItem::SKIN) {
        const auto& m = item.model;
        box("Shirt", {0.0f, -10.0f}, {120.0f * m.width, 100.0f}, m.shirt);
        box("Head", {0.0f, 72.0f}, {72.0f, 68.0f}, m.skin);
        // The words "bald" and "none" leave a box out. A name not listed here still gets the plain
        // box: an unfamiliar hat, for example, is 84 wide.
        if (m.hairStyle != "bald") box("Hair", {0.0f, 104.0f}, {78.0f, 20.0f}, m.hair);
        if (m.hairStyle == "long" || m.hairStyle == "ponytail" || m.hairStyle == "bob") box("HairSide", {-44.0f, 70.0f}, {14.0f, 56.0f}, m.hair);
        if (m.hat != "none") box("Hat", {0.0f, 122.0f}, {m.hat == "cowboy" ? 120.0f : 84.0f, 24.0f}, m.hatColor);
        if (m.accessory != "none") box("Extra", {0.0f, 22.0f}, {m.accessory == "glasses" ? 60.0f : 34.0f, 14.0f}, m.accessoryColor);
    } else {
        const auto& p = item.podium;
        // Trim and screen are measured from the body: a pillar is 90 wide with a trim of 110 and a
        // screen of 70, while a desk has 160, 180 and a screen held at 80.
        const float w = p.shape == "desk" ? 160.0f : (p.shape == "pillar" ? 90.0f : 130.0f);
        box("Body", {0.0f, 0.0f}, {w, 120.0f}, p.body);
        box("Trim", {0.0f, 66.0f}, {w + 20.0f, 16.0f}, p.trim);
        box("Cap", {0.0f, 84.0f}, {44.0f, 20.0f}, p.cap);
        box("Screen", {0.0f, 10.0f}, {std::min(80.0f, w - 20.0f), 40.0f}, p.border);
    }
}

// Places the card by its index in the row, so index 3 lands at x 720. The model must outlive this
// call, since the card keeps a pointer to it.
ShopItem& Card(hud::Builder& b, engine::GameObject& content, const CatalogueEntry& item, int index,
               engine::GameObject& model, const Content& c) {
    const hud::Style& s = b.style();
    auto& bg = b.Box(item.id, content, glm::vec2(kStep * index, 0.0f), kCard,
                     c.Color("shop", "itemDeselectedColor"), true);
    auto& card = bg.gameObject();
    card.AddComponent<engine::CanvasGroup>();
    CardPicture(b, card, item);
    b.Label("Name", card, glm::vec2(0.0f, -112.0f), glm::vec2(210.0f, 60.0f), item.name, 26.0f, s.text, true);
    if (item.league)
        b.Label("LeagueRibbon", card, glm::vec2(0.0f, 128.0f), glm::vec2(200.0f, 36.0f), c.String("hud", "shop/leagueText"),
                24.0f, s.league, true);
    // As large as the card, so it lies across the whole picture; LockName repeats the item's name
    // at the same place in light text.
    auto& lock = b.Box("Lock", card, glm::vec2(0.0f), kCard, c.Color("shop", "lockColor")).gameObject();
    b.Label("LockMark", lock, glm::vec2(0.0f, 10.0f), glm::vec2(200.0f, 120.0f), "?", 110.0f, s.accent, true);
    b.Label("LockName", lock, glm::vec2(0.0f, -112.0f), glm::vec2(210.0f, 60.0f), item.name, 26.0f, s.textLight, true);

    auto& shopItem = card.AddComponent<ShopItem_Spawnable>();
    shopItem._objectToSpawn = &model;
    shopItem._isUnlockByDefault = item.byDefault;
    shopItem.UnlockLeague = item.league;
    shopItem.displayName = item.name;
    shopItem.ButtonBackground = bg;
    shopItem._lockedImage = &lock;
    kItemFields.Read(c, shopItem);
    engine::Ref<ShopItem> ref(shopItem);
    card.AddComponent<engine::Button>().AddListener([ref] {
        if (ref) ref->Action();
    });
    return shopItem;
}

ItemCategory& Row(hud::Builder& b, engine::GameObject& rows, ShopCategoryItem kind, const std::vector<CatalogueEntry>& items,
                  const std::vector<engine::GameObject*>& models, engine::GameObject& viewpoint, const Content& c) {
    // A faint shelf behind the cards, where a drag scrolls the row.
    auto& area = b.Box(std::string("Category") + ToString(kind), rows, glm::vec2(0.0f), glm::vec2(1080.0f, 340.0f),
                       {1.0f, 1.0f, 1.0f, 0.05f}, true);
    auto& row = area.gameObject();
    auto& content = b.Rect("Content", row, glm::vec2(0.0f), glm::vec2(kStep, kCard.y));
    auto& scroll = row.AddComponent<engine::ScrollRect>();
    scroll.content = &content;
    auto& scroller = row.AddComponent<HudScrollRow>();
    scroller.scroll = scroll;
    scroller.step = kStep;
    scroller.cardWidth = kCard.x;
    scroller.viewportWidth = 1060.0f;
    auto& category = row.AddComponent<ItemCategory>();
    category._itemCategory = kind;
    category.scrollView = scroll;
    category.posCamera = &viewpoint;
    // Counts the cards of this kind while i walks the whole catalogue. With two skins ahead of it,
    // the first podium has i 2 but index 0, so it still opens its row at x 0.
    int index = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].category == kind) category._items.emplace_back(&Card(b, content, items[i], index++, *models[i], c));
    // Arrows at the row's ends say that more cards lie beyond them; presses
    // and drags go through them to the row.
    auto& hint = row.AddComponent<HudScrollHint>();
    hint.scroll = scroll;
    // Must follow the loop, as index now holds the number of cards. Four cards take 960 of the
    // 1060 units and do not scroll; five take 1200 and do.
    hint.scrolls = static_cast<float>(index) * kStep > scroller.viewportWidth;
    for (const bool atRight : {false, true}) {
        // The arrow's centre lies 530 - 34 = 496 from the middle, so at 56 wide it ends at 524, 6
        // units inside the viewport's edge.
        const float x = (scroller.viewportWidth * 0.5f - 34.0f) * (atRight ? 1.0f : -1.0f);
        auto& arrow = b.Pill(atRight ? "MoreRight" : "MoreLeft", row, glm::vec2(x, 0.0f), glm::vec2(56.0f, 120.0f),
                             b.style().band);
        arrow.raycastTarget = false;
        b.Label("Arrow", arrow.gameObject(), glm::vec2(0.0f), glm::vec2(56.0f, 110.0f), atRight ? "\u203A" : "\u2039",
                b.style().fontHeading, b.style().accent, true);
        (atRight ? hint.right : hint.left) = arrow.gameObject();
    }
    return category;
}

// The draw's ease by name; a name that is no ease takes the shipped one.
engine::Ease ReadEase(const Content& c, const std::string& key) {
    engine::Ease ease{};
    const std::string name = c.String("shop", key);
    if (engine::EaseFromName(name, ease)) return ease;
    // Taken from the shipped content, since asking c again would return the name that was just
    // refused.
    const engine::Json* shipped = Content::ShippedValue("shop", key);
    const std::string fallback = shipped && shipped->is_string() ? shipped->get<std::string>() : "";
    engine::Log::Warning(
        fmt::format("content shop.json: '{}' \"{}\" is not an ease; using the shipped \"{}\"", key, name, fallback));
    engine::EaseFromName(fallback, ease);
    return ease;
}

using ManagerFields = DesignerFields<ShopManager>;
// The ranges ask for at least one move and a duration above zero. Ease and prices have no row
// here: one is a name to translate and the other a list, so ReadEase and ReadPrices handle them.
const ManagerFields kManagerFields{
    "shop",
    "",
    {
        {"unlockRandomPerCategories", &ShopManager::_unlockRandomPerCategories},
        {"randomMovesBeforeUnlocking", &ShopManager::_randomMovesBeforeUnlocking, {1, 100}},
        {"randomAnimationDuration", &ShopManager::_randomAnimationDuration, {0.1, 30.0}},
        {"tabSelectedColor", ManagerFields::Color(&ShopManager::_tabSelectedColor)},
        {"tabUnselectedColor", ManagerFields::Color(&ShopManager::_tabUnselectedColor)},
    }};
const DesignerFields<EquippedItemsDisplayer> kDisplayerFields{
    "shop", "world", {{"showTurnTime", &EquippedItemsDisplayer::showTurnTime, {0.0, 10.0}}}};

// Returns at least one price, in the list's order. From 300, 0, 500 the result is 300, 500: a
// refused entry moves the later ones up a place.
std::vector<int> ReadPrices(const Content& c) {
    std::vector<int> prices;
    const int n = c.ListSize("shop", "unlockPrice");
    for (int i = 0; i < n; ++i) {
        // Out of range: reported by the reader, and the entry is left out.
        const int p = c.Int("shop", fmt::format("unlockPrice/{}", i), -1, {1, 1.0e6});
        if (p > 0) prices.push_back(p);
    }
    if (prices.empty()) {
        engine::Log::Warning("content shop.json: 'unlockPrice' lists no price; using 100");
        prices.push_back(100);
    }
    return prices;
}

}  // namespace

ShopScene BuildShop(engine::Engine& e, const Content& c, const Studio&, Hud& hud) {
    hud::Builder b(e, c);
    const auto items = ReadCatalogue(c);
    auto& screen = studio::BuildScreenTemplate(e, c);
    std::vector<engine::GameObject*> models;
    // One template per item, whatever its category; skipping an item here would shift the models
    // against the cards in Row.
    for (const auto& item : items) models.push_back(&BuildTemplate(e, c, item, screen));

    const ShopWorld world = BuildShopWorld(e, c);
    auto& displayer = world.root->AddComponent<EquippedItemsDisplayer>();
    displayer.spawnOBJSkin = world.skinStand;
    displayer.spawnOBJPupitre = world.podiumStand;
    kDisplayerFields.Read(c, displayer);

    auto& manager = e.CreateObject("ShopManager").AddComponent<ShopManager>();
    manager._unlockPrice = ReadPrices(c);
    kManagerFields.Read(c, manager);
    manager._randomAnimationEase = ReadEase(c, "randomAnimationEase");
    manager.SHOP_WORLD_GO = world.root;
    manager.ButtonCash = hud.shopBuyButton;
    for (auto& tab : hud.shopTabs) manager._shopTabs.push_back(tab);
    // The skin row goes in first, so it has index 0 in _itemCategories and the podium row index 1.
    if (hud.shopRows) {
        manager._itemCategories.emplace_back(
            &Row(b, *hud.shopRows, ShopCategoryItem::SKIN, items, models, *world.skinCamera, c));
        manager._itemCategories.emplace_back(
            &Row(b, *hud.shopRows, ShopCategoryItem::PUPITRE, items, models, *world.podiumCamera, c));
    }
    return {&manager, world.root};
}
