#pragma once
// Fills the treasure room's chests when the scene starts: one chest, drawn at
// random, holds a skin the player has not unlocked yet (also shown spinning on
// its stand); the others hold sums of currency.
#include <vector>

#include "economy/shop_category_item.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "services/scene_singleton.h"

class TR_Chest;

class TR_ChestManager : public engine::Behaviour<TR_ChestManager, SceneSingleton<TR_ChestManager>> {
public:
    ShopCategoryItem _bestRewardCategory = ShopCategoryItem::SKIN;
    std::vector<engine::Ref<TR_Chest>> _allChests;
    std::vector<int> _possibleMoneyAmountInChests;
    engine::Ref<engine::GameObject> _bestRewardSpawn;
    engine::Ref<engine::GameObject> bestRewardGO;  // template, set at start

    void Awake() override;
    void Start() override;
    bool AllChestsAreUnlocked() const;

private:
    int MoneyDraw() const;
    void ShowBestReward();
};
