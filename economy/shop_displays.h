#pragma once
// Small display pieces of the shop screen: an item kind whose preview is a
// plain copy of its object, displayers that show an item's object, and a pin
// that keeps a UI element in place while its parents move.
#include <glm/glm.hpp>

#include "economy/shop_category_item.h"
#include "economy/shop_item.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

// An item whose preview is a copy of EquipableItemGO; while locked the copy
// is drawn without its materials.
class EquipableItem : public engine::Behaviour<EquipableItem, ShopItem> {
public:
    engine::Ref<engine::GameObject> EquipableItemPreviewParent;
    engine::Ref<engine::GameObject> EquipableItemGO;

    void Awake() override;
    void Init() override;
    void TryEquip() override { ShopItem::TryEquip(); }
    void Select() override { ShopItem::Select(); }
    void Unlock() override;

private:
    void SpawnPreview();
    void UpdateLockState();
};

class ShopPreviewDisplayer : public engine::Behaviour<ShopPreviewDisplayer> {
public:
    static engine::Ref<ShopPreviewDisplayer> Instance;
    void Awake() override { Instance = this; }
    void DisplayEquipableItem(const engine::GameObject& EquipableGO, bool isEquipableUnlocked);
};

// Shows the equipped skin's object.
class SpawnableDisplayer : public engine::Behaviour<SpawnableDisplayer> {
public:
    ShopCategoryItem _displayCategory = ShopCategoryItem::SKIN;
    void UpdateDisplay();
};

class PlayerEquipables : public engine::Behaviour<PlayerEquipables> {
public:
    static engine::Ref<PlayerEquipables> Instance;
    engine::Ref<engine::GameObject> _playerVisualParent;
    engine::GameObject* PlayerVisualParent() const { return _playerVisualParent.get(); }
    void Awake() override { Instance = this; }
    void SetEquipable(const engine::GameObject& equipableObject);
};

class LockUIItem : public engine::Behaviour<LockUIItem> {
public:
    glm::vec3 position{0.0f};
    void Awake() override;
    void Update() override;
};
