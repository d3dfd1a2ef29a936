/*
 * Fills the places where shop items and worn models are seen, each time by clearing a parent
 * object and copying a model under it. EquipableItem adds a preview and its locked look to the
 * base item's steps. The other displayers show whichever model they are given or find selected in
 * the shop, and LockUIItem holds an object in place.
 */
#include "economy/shop_displays.h"

#include "economy/shop_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/mesh_renderer.h"

namespace {
void DestroyChildren(engine::GameObject& o) {
    for (auto& c : o.children()) engine::Engine::Get().Destroy(*c);
}

engine::GameObject& CopyAtOrigin(const engine::GameObject& original, engine::GameObject& parent) {
    auto& copy = engine::Instantiate(original, &parent);
    // The original may be inactive, and its copy must still be visible.
    copy.SetActive(true);
    copy.transform().localPosition = glm::vec3(0.0f);
    return copy;
}
}  // namespace

// --- EquipableItem ----------------------------------------------------------------------

void EquipableItem::Awake() {
    engine::Log::Debug(" AT START : " + (EquipableItemGO ? EquipableItemGO->name : std::string("null")));
    ShopItem::Awake();
}

void EquipableItem::Init() {
    ShopItem::Init();
    // Spawned before the lock state is applied, so the preview's renderers are covered by it as
    // well.
    SpawnPreview();
    UpdateLockState();
}

void EquipableItem::SpawnPreview() {
    if (!EquipableItemGO || !EquipableItemPreviewParent) return;
    auto& copy = CopyAtOrigin(*EquipableItemGO, *EquipableItemPreviewParent);
    // The quaternion's w comes first, so this is no rotation at all.
    copy.transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    copy.transform().localScale = glm::vec3(1.0f);
}

// Clears the material of every renderer found under a locked item. Nothing here puts the materials
// back; Unlock replaces the preview instead.
void EquipableItem::UpdateLockState() {
    if (IsUnlocked()) return;
    std::vector<engine::Renderer*> renderers;
    gameObject().GetComponentsInChildren<engine::Renderer>(renderers, true);
    for (auto* r : renderers) r->SetSharedMaterial(nullptr);
}

void EquipableItem::Unlock() {
    ShopItem::Unlock();
    if (!EquipableItemPreviewParent) return;
    // The old preview lost its materials while locked, so a new copy of the original takes its
    // place.
    DestroyChildren(*EquipableItemPreviewParent);
    SpawnPreview();
}

// --- displayers -------------------------------------------------------------------------

engine::Ref<ShopPreviewDisplayer> ShopPreviewDisplayer::Instance;
engine::Ref<PlayerEquipables> PlayerEquipables::Instance;

// The unnamed flag has no effect on what is displayed.
void ShopPreviewDisplayer::DisplayEquipableItem(const engine::GameObject& EquipableGO, bool) {
    DestroyChildren(gameObject());
    CopyAtOrigin(EquipableGO, gameObject());
}

void SpawnableDisplayer::UpdateDisplay() {
    // Cleared before the checks, so a wrong category or a missing skin leaves the display empty
    // rather than showing an old model.
    DestroyChildren(gameObject());
    if (_displayCategory != ShopCategoryItem::SKIN) {
        engine::Log::Error("Display Category is invalid on the Spawnable Displayer " + gameObject().name);
        return;
    }
    auto* skin = ShopManager::Instance()->GetCurrentlySelectedItem(ShopCategoryItem::SKIN);
    if (!skin || !skin->ObjectToSpawn()) {
        engine::Log::Error("OBJECT TO SPAWN IS NOT SET, IT IS ONLY OK IF YOU WANT TO SET THE SKIN TO NO SKIN");
        return;
    }
    engine::Instantiate(*skin->ObjectToSpawn(), &gameObject(), transform().position(), transform().rotation());
}

// Position and scale are reset under the parent, while the copy keeps the rotation it was made
// with.
void PlayerEquipables::SetEquipable(const engine::GameObject& equipableObject) {
    if (!_playerVisualParent) return;
    DestroyChildren(*_playerVisualParent);
    auto& copy = CopyAtOrigin(equipableObject, *_playerVisualParent);
    copy.transform().localScale = glm::vec3(1.0f);
}

// Remembers the world position at this moment; whatever moves the object or its parents later is
// undone by Update.
void LockUIItem::Awake() { position = transform().position(); }

void LockUIItem::Update() {
    // Written only when it differs, so an object at rest is not set again each frame.
    if (transform().position() != position) transform().SetPosition(position);
}
