/*
 * Works out which gift is next from a stored index, starts its opening and grants the matching
 * shop item. Display sets currentMysteryGiftIndex, which UnlockMysteryGift stores as the last gift
 * opened while the panel animates. When the animation ends the panel calls
 * OnGiftOpenedSequenceEnded, which looks the item up by currentMysteryGiftIndex, not by the stored
 * value.
 */
#include "rewards/mystery_manager.h"

#include "director/progress_keys.h"
#include "economy/shop_item.h"
#include "economy/shop_manager.h"
#include "platform/component_cast.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/services/services.h"
#include "screens/ui_controller.h"
#include "services/developer_keys.h"
#include "services/vibration_manager.h"

MysteryManager::MysteryManager() {
    // Invoke, InvokeRepeating and CancelInvoke name these methods by string, so the names here
    // must match the ones used below.
    Expose("VibrateLight", &MysteryManager::VibrateLight);
    Expose("StopLoopingVibrations", &MysteryManager::StopLoopingVibrations);
}

// Developer shortcut: M opens the panel.
void MysteryManager::Update() {
    if (DeveloperKeys::KeyDown(engine::KeyCode::M)) DisplayMysteryPanel();
}

void MysteryManager::DisplayMysteryPanel() { Display(false, 0.0f); }
void MysteryManager::DisplayMysteryPanel(float openPercentage) { Display(true, openPercentage); }

void MysteryManager::Display(bool withPercentage, float openPercentage) {
    if (UIController::Instance) UIController::Instance->ShowPanel(UIPanelName::MYSTERY);
    if (mysteryItemPanel) mysteryItemPanel->ResetButtonScale();
    // Rewards sit below the world's layer: read the stored level, which the
    // level manager keeps up to date, rather than the manager itself.
    currentLevel = engine::PlayerPrefs::GetInt(progress::kCurrentLevel, 1) + 1;
    // With nothing stored, -1 + 1 makes the first gift index 0; after gift 0 has been opened the
    // next is 1.
    currentMysteryGiftIndex = engine::PlayerPrefs::GetInt(LAST_GIFT_INDEX_COUNT, -1) + 1;
    if (withPercentage) engine::Log::Debug("TOTAL MYSTERY GIFT " + std::to_string(totalMysteryGiftCount()));
    // The count is 0, so even the first index fails the test, 0 < 0, and control goes on to the
    // event and the reload.
    if (currentMysteryGiftIndex < totalMysteryGiftCount()) {
        giftUnlockedPercentage = withPercentage ? openPercentage : 0.0f;  // no gift is on offer yet
        return;
    }
    engine::Log::Debug("No more Mystery Gift to unlock -> current mystery gift index = " +
                       std::to_string(currentMysteryGiftIndex));
    engine::Services::Get().analytics->DesignEvent("No More Mystery Gift To Unlock.");
    engine::Engine::Get().ReloadScene();
}

void MysteryManager::UnlockMysteryGift() {
    engine::Log::Debug("UNLOCKING MYSTERY GIFT");
    if (mysteryItemPanel) mysteryItemPanel->PlayMysteryGiftUnlockSequence();
    engine::PlayerPrefs::SetInt(LAST_GIFT_INDEX_COUNT, currentMysteryGiftIndex);
}

// The gift at index n is the shop's n-th mystery item, in catalogue order.
ShopItem_Spawnable* MysteryManager::GiftItem(int index) {
    int n = 0;
    for (auto& item : ShopManager::Instance()->listItems()) {
        auto* spawnable = item ? engine::ComponentCast<ShopItem_Spawnable>(item.get()) : nullptr;
        // The count moves only on mystery items, because && stops before n++ for the others. For
        // index 1 with mystery items at catalogue positions 2 and 5, position 2 compares 0 and
        // position 5 compares 1, which is returned.
        if (spawnable && spawnable->IsMystery() && n++ == index) return spawnable;
    }
    return nullptr;
}

// The opened gift becomes the player's: unlocked, selected, worn, and shown
// on the holder.
void MysteryManager::OnGiftOpenedSequenceEnded() {
    ShopItem_Spawnable* item = GiftItem(currentMysteryGiftIndex);
    if (!item) {
        engine::Log::Warning("The mystery gift " + std::to_string(currentMysteryGiftIndex) +
                             " has no shop item; nothing is unlocked");
    } else {
        item->Unlock();
        item->Select();
        item->TryEquip();
        item->gameObject().SetActive(true);
    }
    if (!_mysteryGiftHolder) return;
    // The holder is emptied before the new model is added, so models do not pile up, and also when
    // no item was found.
    for (auto& child : _mysteryGiftHolder->children()) engine::Destroy(*child);
    if (item && item->ObjectToSpawn())
        engine::Instantiate(*item->ObjectToSpawn(), _mysteryGiftHolder.get(), _mysteryGiftHolder->transform().position(),
                            _mysteryGiftHolder->transform().rotation());
}

void MysteryManager::LaunchLoopingVibrations(float duration, float frequency) {
    VibrateLight();
    // Clears a repeat left by an earlier launch, which would otherwise run alongside the new one.
    // With 0.2 and 0.04, one pulse comes at once and the others every 0.04 s until the stop at 0.2
    // s.
    CancelInvoke("VibrateLight");
    InvokeRepeating("VibrateLight", frequency, frequency);
    Invoke("StopLoopingVibrations", duration);
}

void MysteryManager::VibrateLight() { VibrationManager::VibrateLight(); }
void MysteryManager::StopLoopingVibrations() { CancelInvoke("VibrateLight"); }
