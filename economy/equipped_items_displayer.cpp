/*
 * Listens to the shop's update event and the categories' initialized event, and answers both by
 * reading the selected skin and podium again. Each found model is copied onto its stand and handed
 * to the match, if one exists. ShowOn leaves a stand alone when it already holds the right model,
 * so repeated events do no harm.
 */
#include "economy/equipped_items_displayer.h"

#include "economy/item_category.h"
#include "economy/shop_item.h"
#include "economy/shop_manager.h"
#include "economy/tr_key_manager.h"
#include "director/match_director.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "services/developer_keys.h"

namespace {
// Goes down the whole tree, since the layer is stored on each object separately.
void SetLayer(engine::GameObject& o, const std::string& layer) {
    o.layer = layer;
    for (auto& c : o.children()) SetLayer(*c, layer);
}

// Replaces what stands there with a copy of the model, placed at the stand's own position and
// rotation. Models are told apart by name, so two different ones must not share a name.
void ShowOn(engine::GameObject& stand, const engine::GameObject& model, float turnTime) {
    // The same item again (a category re-read on leaving): nothing to show off.
    if (stand.childCount() == 1 && stand.GetChild(0)->name == model.name && !stand.GetChild(0)->IsDestroying()) return;
    for (auto& c : stand.children()) engine::Engine::Get().Destroy(*c);
    auto& copy = engine::Instantiate(model, &stand, stand.transform().position(), stand.transform().rotation());
    SetLayer(copy, "UI");
    if (turnTime > 0.0f)
        engine::Tweens::RotateLocal(copy, {0.0f, 360.0f, 0.0f}, turnTime).SetEase(engine::Ease::InOutSine);
}
}  // namespace

void EquippedItemsDisplayer::Awake() {
    // The handlers stay registered with static events, so they hold a checked reference instead of
    // a bare pointer.
    engine::Ref<EquippedItemsDisplayer> self(this);
    auto update = [self] {
        if (self) self->UpdatePlayerSkin();
    };
    updateToken_ = ShopManager::OnShopUpdateEvent.Add(update);
    categoryToken_ = ItemCategory::OnCategoryInitializedEvent.Add(update);
}

// Both tokens come from Awake; without the removal the static events would keep calling dead
// handlers.
void EquippedItemsDisplayer::OnDestroy() {
    ShopManager::OnShopUpdateEvent.Remove(updateToken_);
    ItemCategory::OnCategoryInitializedEvent.Remove(categoryToken_);
}

// The two categories are handled independently: one without a selected item or model keeps its
// stand as it is and does not hold back the other.
void EquippedItemsDisplayer::UpdatePlayerSkin() {
    engine::Log::Debug("Update SKin");
    auto* shop = ShopManager::Instance();
    if (auto* skin = shop->GetCurrentlySelectedItem(ShopCategoryItem::SKIN); skin && skin->ObjectToSpawn()) {
        if (spawnOBJSkin) ShowOn(*spawnOBJSkin, *skin->ObjectToSpawn(), showTurnTime);
        // The match is optional here, so the stands are still updated when there is none.
        if (auto* match = MatchDirector::instance.get()) match->SetPlayerSkin(*skin->ObjectToSpawn());
    }
    if (auto* podium = shop->GetCurrentlySelectedItem(ShopCategoryItem::PUPITRE); podium && podium->ObjectToSpawn()) {
        if (spawnOBJPupitre) ShowOn(*spawnOBJPupitre, *podium->ObjectToSpawn(), showTurnTime);
        if (auto* match = MatchDirector::instance.get()) match->SetPlayerPodium(*podium->ObjectToSpawn());
    }
}

void EquippedItemsDisplayer::Update() {
    if (DeveloperKeys::KeyDown(engine::KeyCode::UpArrow)) ShopManager::Instance()->OpenShop();
    if (DeveloperKeys::KeyDown(engine::KeyCode::P)) TR_KeyManager::Instance()->OpenChestRoom();
}
