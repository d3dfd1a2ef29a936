#pragma once
// One item button of the shop. The kinds: ShopItem_Spawnable (a 3D object:
// skins and podiums), ShopItem_Color and ShopItem_Animation. An item is
// identified everywhere by its scene-object name (UniqueID).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"

#include "platform/static_event.h"

class ItemCategory;

class ShopItem : public engine::Component {
public:
    engine::Ref<engine::Image> ButtonBackground;
    glm::vec4 SelectedColor{1.0f, 0.85f, 0.3f, 1.0f};
    glm::vec4 DeselectedColor{1.0f};
    engine::Ref<engine::GameObject> _lockedImage;
    bool _isUnlockByDefault = false;
    engine::Ref<ItemCategory> _parentCategory;
    bool UnlockLeague = false;
    std::string displayName;  // the name a player reads ("Quiz Master")

    // A player's tap on a locked item (not the hops of a draw over them).
    inline static engine::StaticEvent<ShopItem&> OnLockedTapped;

    std::string UniqueID() const { return gameObject().name; }
    std::string Key_Unlocked() const { return "SHOP_" + UniqueID(); }
    // Stored as bought or won, or unlocked by default; an item whose purchase
    // is stored but whose draw animation still runs reads as locked until the
    // animation reveals it.
    bool IsUnlocked() const;

    void Awake() override { Init(); }

    virtual void Init();
    virtual void Action();
    virtual void TryEquip() {}
    virtual void Deselect();
    virtual void Select();
    virtual void Unlock();

    void SetShopItemCategory(ItemCategory* category);
    void OnComplete();

    // The purchase that drew this item is stored (flag and equipped file);
    // the draw animation shows it afterwards.
    void StoreUnlockBeforeReveal();
    bool revealPending() const { return _revealPending; }

protected:
    void ShowLock();

private:
    bool _revealPending = false;
    int _shakeTween = -1;
};

class ShopItem_Spawnable : public engine::Behaviour<ShopItem_Spawnable, ShopItem> {
public:
    bool _isMystery = false;
    engine::Ref<engine::GameObject> _objectToSpawn;  // template; unset only for a no-item entry
    engine::Ref<engine::GameObject> _previewParent;
    engine::Ref<engine::GameObject> _noItemImage;

    engine::GameObject* ObjectToSpawn() const { return _objectToSpawn.get(); }
    bool IsMystery() const { return _isMystery; }

    void Init() override;
    void Unlock() override;

private:
    void BuildPreview(bool locked);
};

class ShopItem_Color : public engine::Behaviour<ShopItem_Color, ShopItem> {
public:
    engine::Ref<engine::Image> _shopPreviewImage;
    glm::vec4 _color{1.0f};
    glm::vec4 Color() const { return _color; }
    void Start() override;
    void Action() override;
};

class ShopItem_Animation : public engine::Behaviour<ShopItem_Animation, ShopItem> {
public:
    std::string _animationName;
    const std::string& AnimationName() const { return _animationName; }
};
