/*
 * Keeps an item's unlocked state in PlayerPrefs and shows it through the lock image, the button
 * colour and, for spawnable items, a preview object. Awake runs Init, which draws the current
 * state; Action leads to Select, which either hands the item to its category or shakes it. Unlock
 * stores and shows in one step, while StoreUnlockBeforeReveal only stores and leaves the showing
 * to a later Unlock.
 */
#include "economy/shop_item.h"

#include "economy/shop_manager.h"

#include "economy/item_category.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/mesh_renderer.h"
#include "platform/player_prefs.h"
#include "platform/tween.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"

namespace {
void SetLayer(engine::GameObject& o, const std::string& layer) {
    o.layer = layer;
    for (auto& c : o.children()) SetLayer(*c, layer);
}

void DestroyChildren(engine::GameObject& o) {
    for (auto& c : o.children()) engine::Engine::Get().Destroy(*c);
}

// The search starts at the parent, so a category on the object itself is not found; without one on
// any ancestor the result is null.
ItemCategory* CategoryAbove(engine::GameObject& o) {
    for (engine::GameObject* g = o.parent(); g; g = g->parent())
        if (auto* c = g->GetComponent<ItemCategory>()) return c;
    return nullptr;
}
}  // namespace

// --- ShopItem --------------------------------------------------------------------

bool ShopItem::IsUnlocked() const {
    // The pending flag outranks the stored one: between StoreUnlockBeforeReveal and Unlock the
    // item reads as locked although its key is already 1. The flag lives in memory only, so after
    // a restart the stored 1 counts.
    if (_revealPending) return false;
    return engine::PlayerPrefs::GetInt(Key_Unlocked(), 0) == 1 || _isUnlockByDefault;
}

void ShopItem::Init() { ShowLock(); }

void ShopItem::ShowLock() {
    if (_lockedImage) _lockedImage->SetActive(!IsUnlocked());
}

void ShopItem::Action() { Select(); }

void ShopItem::Deselect() {
    if (ButtonBackground) ButtonBackground->color = DeselectedColor;
}

void ShopItem::Select() {
    VibrationManager::VibrateLight(cue::ShopHop);
    if (IsUnlocked()) {
        if (ButtonBackground) ButtonBackground->color = SelectedColor;
        if (_parentCategory) _parentCategory->Select(this);
        return;
    }
    // A locked item never becomes the equipped one: it shakes.
    if (ShopManager::Instance()->CanInteract()) OnLockedTapped.Invoke(*this);
    // A second call during the 0.3 second shake replaces the running one, so two shakes never move
    // the card together.
    engine::Tweens::Cancel(_shakeTween);
    engine::Ref<ShopItem> self(this);
    _shakeTween = engine::Tweens::ShakePosition(gameObject(), 0.3f, 10.0f, 30, 90.0f, true).SetOnComplete([self] {
        if (self) self->OnComplete();
    });
}

// The scroll view stays still while a locked item shakes inside it.
void ShopItem::OnComplete() {
    for (engine::GameObject* g = gameObject().parent(); g; g = g->parent())
        if (auto* scroll = g->GetComponent<engine::ScrollRect>()) {
            scroll->SetEnabled(true);
            return;
        }
}

void ShopItem::Unlock() {
    _revealPending = false;
    engine::PlayerPrefs::SetInt(Key_Unlocked(), 1);
    if (_lockedImage) _lockedImage->SetActive(false);
}

void ShopItem::StoreUnlockBeforeReveal() {
    engine::PlayerPrefs::SetInt(Key_Unlocked(), 1);
    _revealPending = true;
}

void ShopItem::SetShopItemCategory(ItemCategory* category) { _parentCategory = category; }

// --- ShopItem_Spawnable ----------------------------------------------------------

void ShopItem_Spawnable::Init() {
    ShopItem::Init();
    if (_isMystery) gameObject().SetActive(false);
    if (!_objectToSpawn) {
        if (_noItemImage) _noItemImage->SetActive(true);
        engine::Log::Error("Object to spawn is not set, it's ok if it's the no skin item");
        return;
    }
    BuildPreview(!IsUnlocked());
}

void ShopItem_Spawnable::Unlock() {
    ShopItem::Unlock();
    if (!_previewParent) return;
    // The old copy may carry the lock material, so it is thrown away and a new one is built with
    // the template's own materials.
    DestroyChildren(*_previewParent);
    BuildPreview(false);
}

void ShopItem_Spawnable::BuildPreview(bool locked) {
    if (!_previewParent || !_objectToSpawn) return;
    auto& copy = engine::Instantiate(*_objectToSpawn, _previewParent.get(), _previewParent->transform().position(),
                                     _previewParent->transform().rotation());
    copy.transform().localScale = glm::vec3(1.0f);
    SetLayer(copy, "UI");
    // _parentCategory is not set yet when items initialise: look upwards.
    ItemCategory* category = CategoryAbove(gameObject());
    if (!locked || !category || !category->matLock) return;
    std::vector<engine::Renderer*> renderers;
    // The search begins at the copy's children, so a renderer on the copy's root keeps its own
    // material.
    for (auto& child : copy.children()) {
        child->GetComponentsInChildren<engine::Renderer>(renderers, true);
    }
    for (auto* r : renderers) r->SetSharedMaterial(category->matLock);
}

// --- ShopItem_Color --------------------------------------------------------------

void ShopItem_Color::Start() {
    if (_shopPreviewImage) _shopPreviewImage->color = _color;
}

void ShopItem_Color::Action() {
    Select();
    engine::Log::Debug("CLICKED ON COLOR");
}
