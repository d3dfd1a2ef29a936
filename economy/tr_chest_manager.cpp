/*
 * Start walks the chest list once and decides what the chests hold; a copy of the won skin's model
 * is then placed on the stand. The two steps are linked by bestRewardGO, which Start sets only
 * when it found a skin with a model, so ShowBestReward has nothing to place otherwise. No tally of
 * opened chests is kept here: AllChestsAreUnlocked asks the chests themselves.
 */
#include "economy/tr_chest_manager.h"

#include "economy/shop_item.h"
#include "economy/shop_manager.h"
#include "economy/tr_chest.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "scene_helpers/rotation_script.h"

void TR_ChestManager::Awake() { _instance = this; }

// Sums are drawn with replacement, so two chests can pay the same amount; an empty list gives 0.
int TR_ChestManager::MoneyDraw() const {
    if (_possibleMoneyAmountInChests.empty()) return 0;
    return _possibleMoneyAmountInChests[engine::Random::Range(0, static_cast<int>(_possibleMoneyAmountInChests.size()))];
}

void TR_ChestManager::Start() {
    const int count = static_cast<int>(_allChests.size());
    const int best = engine::Random::Range(0, count);
    for (int i = 0; i < count; ++i) {
        auto& chest = _allChests[i];
        if (!chest) continue;
        ShopItem_Spawnable* item = nullptr;
        if (i == best) item = ShopManager::Instance()->GetRandomItemNotUnlocked(_bestRewardCategory);
        if (item && item->ObjectToSpawn()) {
            bestRewardGO = item->ObjectToSpawn();
            chest->SetSkinChest(item);
        } else {
            // Every skin is already unlocked: the best chest pays money too.
            chest->SetMoneyChest(MoneyDraw());
        }
    }
    ShowBestReward();
}

void TR_ChestManager::ShowBestReward() {
    if (!bestRewardGO || !_bestRewardSpawn) return;
    auto& copy = engine::Instantiate(*bestRewardGO, _bestRewardSpawn.get(), _bestRewardSpawn->transform().position(),
                                     _bestRewardSpawn->transform().rotation());
    copy.SetActive(true);
    copy.transform().SetLocalEulerAngles({-18.0f, 0.0f, 0.0f});
    copy.transform().localScale = glm::vec3(1.5f);
    copy.AddComponent<RotationScript>().rotationSpeed = {0.0f, 50.0f, 0.0f};
}

// Empty slots don't hold the answer back, so a list without chests counts as fully unlocked.
bool TR_ChestManager::AllChestsAreUnlocked() const {
    for (auto& chest : _allChests)
        if (chest && !chest->HasBeenRecolted()) return false;
    return true;
}
