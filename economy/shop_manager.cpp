/*
 * Runs the shop screen: gathers the items of the categories into one list, switches tabs, moves
 * the camera and sells random unlocks. Start fills _listItems, on which the unlock count, the
 * price and the badge rest. A purchase goes from TryUnlockRandom to UnlockRandomItem, which picks
 * the winner, and ends in RevealWinner, at once for a single candidate or after a tween that hops
 * over the pool. From the pick to the reveal _canInteract is false and _unlockableItems has to
 * keep its order.
 */
#include "economy/shop_manager.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "economy/currency_manager.h"
#include "economy/item_category.h"
#include "economy/shop_item.h"
#include "economy/shop_tab.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services/services.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "scene_helpers/extender.h"
#include "screens/ui_controller.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"

using engine::Log;

ShopManager::ShopManager() : _saveDic{{ShopCategoryItem::SKIN, "SkinKey"}, {ShopCategoryItem::PUPITRE, "PupitreKey"}} {}

// Keeps one entry per category: a known category gets its id overwritten in place, an unknown one
// is appended.
void ShopManager::SetSaved(ShopCategoryItem category, const std::string& id) {
    for (auto& [c, saved] : _saveDic)
        if (c == category) {
            saved = id;
            return;
        }
    _saveDic.emplace_back(category, id);
}

// --- lifecycle --------------------------------------------------------------------

void ShopManager::Awake() {
    _instance = this;
    engine::Ref<ShopManager> self(this);
    tabToken_ = ShopTab::OnTabSelectedEvent.Add([self](ShopTab* tab, bool firstTime) {
        if (self) self->OnTabSelected(tab, firstTime);
    });
    // MoveBackCamera returns to the pose read here, so it has to be taken before a shop tween
    // moves the camera.
    mainCam = engine::Camera::main();
    if (mainCam) {
        initPosCam = mainCam->transform().position();
        initRotCam = mainCam->transform().eulerAngles();
    }
}

void ShopManager::Start() {
    InitializeShop();
    if (UIController::Instance) UIController::Instance->HidePanelInstantly(UIPanelName::SHOP);
}

void ShopManager::OnEnable() {
    if (SHOP_WORLD_GO) SHOP_WORLD_GO->SetActive(true);
}

void ShopManager::OnDisable() {
    if (SHOP_WORLD_GO) SHOP_WORLD_GO->SetActive(false);
}

void ShopManager::OnDestroy() { ShopTab::OnTabSelectedEvent.Remove(tabToken_); }

// Items are appended without clearing the list, so a second call would count them twice and shift
// UnlockedItems and the price with it.
void ShopManager::InitializeShop() {
    for (auto& category : _itemCategories) {
        if (!category) continue;
        category->Init();
        for (auto& item : category->Items()) _listItems.push_back(item);
    }
    // The first tab is opened with firstTime true, which shows its category but leaves the camera
    // where it is.
    if (!_currentlySelectedTab && !_shopTabs.empty() && _shopTabs.front()) OnTabSelected(_shopTabs.front().get(), true);
    CheckNotification();
}

// --- opening and leaving ------------------------------------------------------------

void ShopManager::OpenShop() {
    VibrationManager::VibrateMedium(cue::Whoosh);
    OnShopOpenedEvent.Invoke();
    if (UIController::Instance) UIController::Instance->ShowPanelInstantly(UIPanelName::SHOP, true);
    if (_currentCategorySelected) _currentCategorySelected->CenterSelect();
    MoveCamera();
    CheckButtonBuy();
}

void ShopManager::OnShopExitButton() {
    CheckNotification();
    MoveBackCamera();
    VibrationManager::VibrateMedium(cue::Whoosh);
    OnShopExitEvent.Invoke();
}

void ShopManager::OnTabSelected(ShopTab* selectedTab, bool firstTime) {
    if (!selectedTab) return;
    if (_currentlySelectedTab) _currentlySelectedTab->SetColor(_tabUnselectedColor);
    selectedTab->SetColor(_tabSelectedColor);
    _currentlySelectedTab = selectedTab;
    // The old category is hidden and forgotten before the search, so a tab without a matching
    // category leaves none shown and _currentCategorySelected null, which the other methods test
    // for.
    if (_currentCategorySelected) {
        _currentCategorySelected->gameObject().SetActive(false);
        _currentCategorySelected = nullptr;
    }
    for (auto& category : _itemCategories)
        if (category && category->ShopItemCategory() == selectedTab->TabCategory()) {
            _currentCategorySelected = category;
            break;
        }
    if (!_currentCategorySelected) {
        Log::Error("THERE IS NO SHOP CATEGORY MATCHING THE SELECTED TAB");
        return;
    }
    _currentCategorySelected->gameObject().SetActive(true);
    _currentCategorySelected->CenterSelect();
    if (!firstTime) MoveCamera();
}

// --- camera -------------------------------------------------------------------------

void ShopManager::MoveCameraTo(const glm::vec3& position, const glm::vec3& euler) {
    // Both running tweens end first; otherwise a quick exit after opening would leave two moves
    // pulling the camera to different poses.
    engine::Tweens::Cancel(idTweenMoveCam);
    engine::Tweens::Cancel(idTweenRotCam);
    if (!mainCam) return;
    idTweenMoveCam = engine::Tweens::Move(mainCam->gameObject(), position, 0.5f);
    idTweenRotCam = engine::Tweens::Rotate(mainCam->gameObject(), euler, 0.5f);
}

void ShopManager::MoveCamera() {
    // A category without a viewpoint leaves the camera at its present pose.
    if (!_currentCategorySelected || !_currentCategorySelected->posCamera) return;
    const auto& pose = _currentCategorySelected->posCamera->transform();
    MoveCameraTo(pose.position(), pose.eulerAngles());
}

void ShopManager::MoveBackCamera() { MoveCameraTo(initPosCam, initRotCam); }

// --- prices and counts -----------------------------------------------------------------

int ShopManager::UnlockedItems() const {
    return static_cast<int>(std::count_if(_listItems.begin(), _listItems.end(),
                                          [](const auto& item) { return item && item->IsUnlocked(); }));
}

int ShopManager::CurrentUnlockPrice() const {
    if (_unlockPrice.empty()) {
        // Nothing can be bought rather than everything for free.
        Log::Error("The shop has no unlock price");
        return std::numeric_limits<int>::max();
    }
    const int last = static_cast<int>(_unlockPrice.size()) - 1;
    // Up to five unlocked items cost the first price, and each further one moves an entry on,
    // until the last price repeats. With prices {100, 200, 300}, 5 unlocked gives index 0 and 100,
    // 6 gives 200, and 7 or more stay at 300.
    return _unlockPrice[std::clamp(UnlockedItems() - 5, 0, last)];
}

int ShopManager::Balance() const { return CurrencyManager::Instance ? CurrencyManager::Instance->totalCurrency : 0; }

void ShopManager::CheckButtonBuy() {
    if (!ButtonCash) return;
    if (auto* button = ButtonCash->GetComponent<engine::Button>()) button->interactable = Balance() >= CurrentUnlockPrice();
}

void ShopManager::CheckNotification() {
    if (UIController::Instance) UIController::Instance->NotificationShop(Balance() >= CurrentUnlockPrice());
}

void ShopManager::UpdateShop() {
    if (OnShopUpdateEvent.HasListeners()) OnShopUpdateEvent.Invoke();
}

// --- purchase ----------------------------------------------------------------------------

void ShopManager::TryUnlockRandom() {
    if (!_canInteract) return;
    // Read before the draw, because the price depends on the unlock count: with one candidate
    // left, UnlockRandomItem reveals it before returning, and the count has then already risen.
    const int price = CurrentUnlockPrice();
    if (Balance() < price) return;
    // Coins are removed only after a successful draw, so an empty pool costs the player nothing.
    if (!UnlockRandomItem()) return;
    if (CurrencyManager::Instance) CurrencyManager::Instance->RemoveCurrency(price);
    Log::Debug(fmt::format("UNLOCKItems_{}", UnlockedItems()));
    engine::Services::Get().analytics->ProgressionEvent(engine::ProgressionStatus::Complete,
                                                         fmt::format("UNLOCKItems_{}", UnlockedItems() - 4));
}

bool ShopManager::BuildPool() {
    _unlockableItems.clear();
    // In this mode the pool holds only locked items of the category on show, without those marked
    // UnlockLeague. False tells the caller that there is nothing to draw.
    if (_unlockRandomPerCategories) {
        if (_currentCategorySelected)
            for (auto& item : _currentCategorySelected->Items())
                if (item && !item->IsUnlocked() && !item->UnlockLeague) _unlockableItems.push_back(item);
        if (_unlockableItems.empty()) {
            Log::Debug("NO MORE ITEMS TO UNLOCK IN THIS SECTION");
            return false;
        }
        return true;
    }
    for (auto& item : _listItems)
        if (item && !item->IsUnlocked()) _unlockableItems.push_back(item);
    return !_unlockableItems.empty();
}

bool ShopManager::UnlockRandomItem() {
    if (UnlockedItems() >= static_cast<int>(_listItems.size())) {
        Log::Debug("No more items to unlock ! Aborting.");
        const std::string category = _currentCategorySelected ? ToString(_currentCategorySelected->ShopItemCategory())
                                                              : ToString(ShopCategoryItem::UNDEFINED);
        engine::Services::Get().analytics->DesignEvent(_unlockRandomPerCategories
                                                           ? "ALL ITEMS OF CATEGORY " + category + " UNLOCKED"
                                                           : "ALL ITEMS ARE UNLOCKED");
        return false;
    }
    // Blocks further purchases and the locked-tap event. Every way out from here has to lift the
    // block again: an empty pool does it at once, a draw does it at its end.
    _canInteract = false;
    if (!BuildPool()) {
        _canInteract = true;
        return false;
    }
    const int count = static_cast<int>(_unlockableItems.size());
    // With a single candidate there is nothing to animate, so it is unlocked and revealed at once,
    // without the pending state.
    if (count == 1) {
        ShopItem& only = *_unlockableItems.front();
        RevealWinner(only);
        return true;
    }
    // The shuffle is the actual draw: whatever lands at index 0 has won, and the hops are laid out
    // to end there.
    Extender::Shuffle(_unlockableItems);
    // The winner is stored now, with its equipped file; the animation only
    // shows the draw, so leaving or crashing meanwhile loses nothing.
    ShopItem& winner = *_unlockableItems.front();
    winner.StoreUnlockBeforeReveal();
    if (winner._parentCategory) winner._parentCategory->SaveEquipped(winner.UniqueID());

    // Limits the show to two rounds over the pool: with 10 moves set, 3 candidates give min(10, 6)
    // = 6 and 8 candidates give 10.
    randomMoves = std::min(_randomMovesBeforeUnlocking, 2 * count);
    // The countdown runs from randomMoves to 0, so -1 differs from its first value and the first
    // update already selects an item.
    lastT = -1;
    engine::Tweens::CancelAll(gameObject());
    engine::Ref<ShopManager> self(this);
    engine::Tweens::Value(gameObject(), static_cast<float>(randomMoves), 0.0f, _randomAnimationDuration,
                          [self](float t) {
                              if (self) self->unlockRandomAnimPart(t);
                          })
        .SetEase(_randomAnimationEase)
        .SetOnComplete([self] {
            if (self) self->FinishRandomUnlock();
        });
    return true;
}

void ShopManager::unlockRandomAnimPart(float t) {
    // Each new whole number is one hop, so the frames where t lies between 4 and 5 select an item
    // once. With 3 candidates, 5 gives index 2, 4 gives 1, 3 gives 0, and the final 0 gives the
    // winner's index 0. Adding count before the second remainder keeps a negative n in range: -1
    // gives 2.
    const int n = static_cast<int>(t);  // truncated toward zero
    if (n == lastT || _unlockableItems.empty()) return;
    lastT = n;
    const int count = static_cast<int>(_unlockableItems.size());
    auto& item = _unlockableItems[((n % count) + count) % count];
    if (!item) return;
    item->Select();
    // The row follows the hops so that the shaking card is in view.
    if (item->_parentCategory && item->_parentCategory.get() == _currentCategorySelected.get())
        item->_parentCategory->ScrollTo(*item);
}

// Reveals the item of the last hop; a countdown that has reached 0 gives index 0, the winner
// already stored. If that item no longer exists, the block on interaction still has to be lifted,
// or no further purchase could start.
void ShopManager::FinishRandomUnlock() {
    if (_unlockableItems.empty()) return;
    const int count = static_cast<int>(_unlockableItems.size());
    auto& winner = _unlockableItems[((lastT % count) + count) % count];
    if (winner) RevealWinner(*winner);
    else _canInteract = true;
}

// Unlock has to come first, since it clears the pending flag; before that, Select would take the
// winner for a locked item and shake it. Interaction is released before OnItemUnlocked, so
// listeners already see CanInteract as true.
void ShopManager::RevealWinner(ShopItem& winner) {
    winner.Unlock();
    winner.Select();
    winner.TryEquip();
    _canInteract = true;
    OnItemUnlocked.Invoke(winner);
    CheckButtonBuy();
}

// --- lookups ------------------------------------------------------------------------------

ShopItem_Spawnable* ShopManager::GetRandomItemNotUnlocked(ShopCategoryItem category) {
    // This is the same list that a running draw reads until its reveal, so the method must not be
    // called during one.
    _unlockableItems.clear();
    for (auto& c : _itemCategories) {
        if (!c || c->ShopItemCategory() != category) continue;
        for (auto& item : c->Items())
            if (item && !item->IsUnlocked()) _unlockableItems.push_back(item);
        break;
    }
    Extender::Shuffle(_unlockableItems);
    if (_unlockableItems.empty()) {
        Log::Debug(std::string("NO MORE SKINS TO UNLOCK IN CATEGORY ") + ToString(category));
        return nullptr;
    }
    Log::Debug("BEST REWARD IN CHEST ROOM : " + _unlockableItems.front()->UniqueID());
    // The cast gives null for an item of another kind, such as ShopItem_Color, so callers have to
    // handle null even when a locked item was found.
    return dynamic_cast<ShopItem_Spawnable*>(_unlockableItems.front().get());
}

ShopItem_Spawnable* ShopManager::GetCurrentlySelectedItem(ShopCategoryItem category) {
    ItemCategory* found = nullptr;
    for (auto& c : _itemCategories)
        if (c && c->ShopItemCategory() == category) found = c.get();
    if (!found) {
        Log::Error(std::string("THERE IS NO SHOP CATEGORY OF TYPE ") + ToString(category));
        return nullptr;
    }
    if (!found->CurrentlySelectedItem()) {
        Log::Debug("No item Select in categorie : " + found->gameObject().name);
        return nullptr;
    }
    return dynamic_cast<ShopItem_Spawnable*>(found->CurrentlySelectedItem());
}

void ShopManager::ResetShopPrefs() {
    for (auto& c : _itemCategories)
        if (c) c->DeletePrefs();
}
