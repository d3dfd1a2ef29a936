#pragma once
// One shop category: its items in display order, the equipped item and its
// file in the data folder ("SKIN", "PUPITRE"), the camera viewpoint in the
// shop scene and the horizontal scroll row of item buttons.
#include <memory>
#include <string>
#include <vector>

#include "economy/shop_category_item.h"
#include "platform/static_event.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/material.h"
#include "platform/ref.h"
#include "platform/ui.h"

class ShopItem;

class ItemCategory : public engine::Behaviour<ItemCategory> {
public:
    using OnCategoryInitialized = std::function<void()>;
    inline static engine::StaticEvent<> OnCategoryInitializedEvent;

    ShopCategoryItem _itemCategory = ShopCategoryItem::UNDEFINED;
    std::vector<engine::Ref<ShopItem>> _items;
    engine::Ref<ShopItem> _currentlySelectedItem;
    std::string _pathSavedItem;
    std::shared_ptr<engine::Material> matLock;
    engine::Ref<engine::GameObject> posCamera;
    engine::Ref<engine::ScrollRect> scrollView;  // the category's own row

    ShopCategoryItem ShopItemCategory() const { return _itemCategory; }
    const std::vector<engine::Ref<ShopItem>>& Items() const { return _items; }
    ShopItem* CurrentlySelectedItem() const;
    const std::string& PathSavedItem() const { return _pathSavedItem; }
    // The category's equipped-item file in the data folder.
    std::string FileName() const { return ToString(_itemCategory); }

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void Select(ShopItem* item);
    void SelectAlreadyEquippedItem();
    void CenterSelect();
    // Scrolls the row to `item` without equipping it (the draw's hops).
    void ScrollTo(const ShopItem& item);
    void DeletePrefs();
    // Writes the file as if `id` were equipped, without showing it (a drawn
    // item whose animation still runs).
    void SaveEquipped(const std::string& id);

private:
    ShopItem* DefaultItem() const;
    ShopItem* FindItem(const std::string& id) const;
    void EquipDefaultAfterBadFile(const std::string& why);
    int exitToken_ = 0;
};
