/*
 * Decides which item of a category is worn and keeps that choice in its file. Init and the shop's
 * exit event both run SelectAlreadyEquippedItem, which reads the file and falls back to the
 * default item if it cannot be used. Select goes the other way: it takes the player's choice and,
 * for an unlocked item, saves it and updates the shop.
 */
#include "economy/item_category.h"

#include <fmt/format.h>

#include "economy/equipped_item_file.h"
#include "economy/shop_item.h"
#include "economy/shop_manager.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/tween.h"

using engine::Log;

ShopItem* ItemCategory::CurrentlySelectedItem() const { return _currentlySelectedItem.get(); }

void ItemCategory::Awake() {
    engine::Ref<ItemCategory> self(this);
    // Leaving the shop reads the file again, which drops a selection that was never saved, such as
    // a locked item.
    exitToken_ = ShopManager::OnShopExitEvent.Add([self] {
        if (self) self->SelectAlreadyEquippedItem();
    });
}

void ItemCategory::OnDestroy() { ShopManager::OnShopExitEvent.Remove(exitToken_); }

// The order matters: items learn their category before one of them is selected, listeners are told
// once the worn item is known, and the category's object is switched off last.
void ItemCategory::Init() {
    for (auto& item : _items)
        if (item) item->SetShopItemCategory(this);
    SelectAlreadyEquippedItem();
    if (_currentlySelectedItem) _currentlySelectedItem->Select();
    OnCategoryInitializedEvent.Invoke();
    gameObject().SetActive(false);
}

// The first flagged item in display order wins; null when none is flagged.
ShopItem* ItemCategory::DefaultItem() const {
    for (auto& item : _items)
        if (item && item->_isUnlockByDefault) return item.get();
    return nullptr;
}

ShopItem* ItemCategory::FindItem(const std::string& id) const {
    for (auto& item : _items)
        if (item && item->UniqueID() == id) return item.get();
    return nullptr;
}

// Ends in one of three ways: the saved item is worn, the default item is worn, or the current one
// stays because a reveal is pending. The shop is updated in the first two.
void ItemCategory::SelectAlreadyEquippedItem() {
    Log::Debug("SELECTING ALREADY EQUIPPED");
    const std::string name = ToString(_itemCategory);
    _pathSavedItem = (engine::DataFolder::Path() / FileName()).string();
    // A file that exists but gives no content is treated like a missing one: the default item is
    // worn.
    const auto content = engine::DataFolder::Exists(FileName()) ? engine::DataFolder::Read(FileName()) : std::nullopt;
    if (!content) {
        _currentlySelectedItem = DefaultItem();
        if (!_currentlySelectedItem)
            Log::Error("YOU DID NOT SET WHICH ITEM SHOULD BE SELECTED BY DEFAULT IN THE ITEMS OF CATERGORY " + name);
        ShopManager::Instance()->UpdateShop();
        Log::Debug("Returning");
        return;
    }
    const auto reading = equipped_item_file::Read(*content, _itemCategory);
    if (!reading.id) return EquipDefaultAfterBadFile(reading.problem);
    Log::Debug(name + " SAVED ITEM ID : " + *reading.id);
    ShopItem* item = FindItem(*reading.id);
    if (!item) return EquipDefaultAfterBadFile(fmt::format("no item of the category is called \"{}\"", *reading.id));
    // A hand-edited or stale file must not hand out an item never bought.
    if (!item->IsUnlocked() && !item->revealPending())
        return EquipDefaultAfterBadFile(fmt::format("\"{}\" is locked", *reading.id));
    // A draw still being shown: the file already holds its prize, but the
    // previous item stays worn until the reveal equips the new one.
    if (item->revealPending() && _currentlySelectedItem) return;
    // A pending prize gets this far only when nothing is worn yet; it is then worn at once.
    _currentlySelectedItem = item;
    ShopManager::Instance()->UpdateShop();
    Log::Debug(name + " " + item->UniqueID());
}

// Changes only the selection in memory. The file stays as it is until the next SaveEquipped, so
// until then each new read reports the same problem.
void ItemCategory::EquipDefaultAfterBadFile(const std::string& why) {
    ShopItem* def = DefaultItem();
    Log::Error(fmt::format("The equipped-item file {} cannot be used ({}); equipping the default item {}",
                           FileName(), why, def ? def->UniqueID() : "(none)"));
    _currentlySelectedItem = def;
    ShopManager::Instance()->UpdateShop();
}

void ItemCategory::Select(ShopItem* item) {
    for (auto& other : _items)
        if (other && other.get() != item) other->Deselect();
    // A locked item becomes the current selection too, but it is not saved, so the file still
    // names the item worn before.
    _currentlySelectedItem = item;
    if (item && item->IsUnlocked()) {
        SaveEquipped(item->UniqueID());
        ShopManager::Instance()->UpdateShop();
    }
    CenterSelect();
}

void ItemCategory::SaveEquipped(const std::string& id) {
    auto* shop = ShopManager::Instance();
    // Must come before the write, because the file is formatted from the shop's whole dictionary,
    // not from this id alone.
    shop->SetSaved(_itemCategory, id);
    _pathSavedItem = (engine::DataFolder::Path() / FileName()).string();
    // Written beside and renamed over the old file: a crash keeps one whole.
    if (!engine::DataFolder::Write(FileName(), equipped_item_file::Format(shop->SaveDictionary())))
        Log::Error("The equipped item of " + FileName() + " could not be saved");
}

void ItemCategory::CenterSelect() {
    if (_currentlySelectedItem) ScrollTo(*_currentlySelectedItem);
}

void ItemCategory::ScrollTo(const ShopItem& item) {
    // An empty row would also make the division below divide by zero.
    if (!scrollView || _items.empty()) return;
    // Stops a scroll still under way, so that two tweens do not pull the row to different places.
    engine::Tweens::CancelAll(scrollView->gameObject());
    // The item at index 3 of 12 scrolls to 0.25. Both numbers are cast first, as an integer
    // division would give 0.
    const float to = static_cast<float>(item.gameObject().GetSiblingIndex()) / static_cast<float>(_items.size());
    engine::Tweens::ScrollHorizontal(*scrollView, to, 0.5f);
}

// Removes only the file; the item selected in memory stays until the category is read again.
void ItemCategory::DeletePrefs() {
    const std::string name = ToString(_itemCategory);
    _pathSavedItem = (engine::DataFolder::Path() / FileName()).string();
    if (engine::DataFolder::Delete(FileName()))
        Log::Debug("Prefs of the shop category " + name + " deleted successfully");
    else
        Log::Debug("There was no prefs saved for shop category : " + name);
}
