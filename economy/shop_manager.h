#pragma once
// The shop: categories of cosmetic items (the contestant's skin, the podium),
// unlocked one at a time at random for a price that grows with the number
// already unlocked, and equipped by tapping them. Persists an unlocked flag
// per item ("SHOP_" + id) and the equipped item per category (the files
// "SKIN" and "PUPITRE"); moves the camera to each category's viewpoint in the
// shop's 3D scene; keeps the title's shop badge and the purchase button up to
// date; reports purchases to analytics.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "economy/equipped_item_file.h"
#include "economy/item_category.h"
#include "economy/shop_category_item.h"
#include "platform/static_event.h"
#include "platform/camera.h"
#include "platform/component.h"
#include "platform/ease.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "services/scene_singleton.h"

class ShopItem;
class ShopItem_Spawnable;
class ShopTab;

class ShopManager : public engine::Behaviour<ShopManager, SceneSingleton<ShopManager>> {
public:
    using StoreItemUnlocked = std::function<void(ShopItem&)>;
    using OnShopUpdate = std::function<void()>;
    using OnShopExit = std::function<void()>;
    using OnShopOpened = std::function<void()>;
    inline static engine::StaticEvent<ShopItem&> OnItemUnlocked;
    inline static engine::StaticEvent<> OnShopUpdateEvent;
    inline static engine::StaticEvent<> OnShopExitEvent;
    inline static engine::StaticEvent<> OnShopOpenedEvent;

    ShopManager();

    // Designer values.
    bool _unlockRandomPerCategories = false;
    std::vector<engine::Ref<ItemCategory>> _itemCategories;
    std::vector<int> _unlockPrice;
    engine::Ref<engine::GameObject> SHOP_WORLD_GO;
    glm::vec4 _tabSelectedColor{1.0f, 0.78f, 0.24f, 1.0f};
    glm::vec4 _tabUnselectedColor{0.6f, 0.6f, 0.7f, 1.0f};
    std::vector<engine::Ref<ShopTab>> _shopTabs;
    int _randomMovesBeforeUnlocking = 10;
    float _randomAnimationDuration = 3.0f;
    engine::Ease _randomAnimationEase = engine::Ease::OutSine;
    engine::Ref<engine::GameObject> ButtonCash;

    // State.
    engine::Ref<engine::Camera> mainCam;
    glm::vec3 initPosCam{0.0f};
    glm::vec3 initRotCam{0.0f};
    int idTweenMoveCam = -1;
    int idTweenRotCam = -1;
    int randomMoves = 0;
    int lastT = -1;

    bool UnlockRandomPerCategories() const { return _unlockRandomPerCategories; }
    bool CanInteract() const { return _canInteract; }
    ItemCategory* CurrentCategorySelected() const { return _currentCategorySelected.get(); }
    const std::vector<engine::Ref<ShopItem>>& listItems() const { return _listItems; }
    const equipped_item_file::SaveDictionary& SaveDictionary() const { return _saveDic; }
    void SetSaved(ShopCategoryItem category, const std::string& id);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OpenShop();
    void OnShopExitButton();
    void TryUnlockRandom();
    bool UnlockRandomItem();
    ShopItem_Spawnable* GetRandomItemNotUnlocked(ShopCategoryItem category);
    ShopItem_Spawnable* GetCurrentlySelectedItem(ShopCategoryItem category);
    int UnlockedItems() const;
    int CurrentUnlockPrice() const;
    void CheckButtonBuy();
    void CheckNotification();
    void UpdateShop();
    void ResetShopPrefs();
    void OnTabSelected(ShopTab* selectedTab, bool firstTime);
    void MoveCamera();
    void MoveBackCamera();

private:
    void InitializeShop();
    bool BuildPool();
    void unlockRandomAnimPart(float t);
    void FinishRandomUnlock();
    void RevealWinner(ShopItem& winner);
    void MoveCameraTo(const glm::vec3& position, const glm::vec3& euler);
    int Balance() const;

    engine::Ref<ShopTab> _currentlySelectedTab;
    engine::Ref<ItemCategory> _currentCategorySelected;
    bool _canInteract = true;
    std::vector<engine::Ref<ShopItem>> _listItems;
    std::vector<engine::Ref<ShopItem>> _unlockableItems;
    equipped_item_file::SaveDictionary _saveDic;
    int tabToken_ = 0;
};
