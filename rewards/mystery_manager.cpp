#include "rewards/mystery_manager.h"

#include "director/progress_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/services/services.h"
#include "screens/ui_controller.h"
#include "services/developer_keys.h"
#include "services/vibration_manager.h"

MysteryManager::MysteryManager() {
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
    currentMysteryGiftIndex = engine::PlayerPrefs::GetInt(LAST_GIFT_INDEX_COUNT, -1) + 1;
    if (withPercentage) engine::Log::Error("TOTAL MYSTERY GIFT " + std::to_string(totalMysteryGiftCount()));
    if (currentMysteryGiftIndex < totalMysteryGiftCount()) {
        giftUnlockedPercentage = withPercentage ? openPercentage : 0.0f;  // no gift is on offer yet
        return;
    }
    engine::Log::Error("No more Mystery Gift to unlock -> current mystery gift index = " +
                       std::to_string(currentMysteryGiftIndex));
    engine::Services::Get().analytics->DesignEvent("No More Mystery Gift To Unlock.");
    engine::Engine::Get().ReloadScene();
}

void MysteryManager::UnlockMysteryGift() {
    engine::Log::Error("UNLOCKING MYSTERY GIFT");
    if (mysteryItemPanel) mysteryItemPanel->PlayMysteryGiftUnlockSequence();
    engine::PlayerPrefs::SetInt(LAST_GIFT_INDEX_COUNT, currentMysteryGiftIndex);
}

// The gift's shop item comes with the shop's mystery items; until then the
// holder is only cleared.
void MysteryManager::OnGiftOpenedSequenceEnded() {
    if (!_mysteryGiftHolder) return;
    for (auto& child : _mysteryGiftHolder->children()) engine::Destroy(*child);
}

void MysteryManager::LaunchLoopingVibrations(float duration, float frequency) {
    VibrateLight();
    CancelInvoke("VibrateLight");
    InvokeRepeating("VibrateLight", frequency, frequency);
    Invoke("StopLoopingVibrations", duration);
}

void MysteryManager::VibrateLight() { VibrationManager::VibrateLight(); }
void MysteryManager::StopLoopingVibrations() { CancelInvoke("VibrateLight"); }
