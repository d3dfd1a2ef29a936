/*
 * The key count lives in memory and is copied to PlayerPrefs when it changes, with an event
 * telling the displays to read it again. AddKey caps it at the maximum and UseKey refuses at zero;
 * a refused call neither saves nor raises the event.
 */
#include "economy/tr_key_manager.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "screens/ui_controller.h"

// Read when created, so displays that start before the keeper show the
// stored count.
void TR_KeyManager::Awake() {
    _instance = this;
    ReadStoredCount();
}

void TR_KeyManager::Start() { ReadStoredCount(); }

void TR_KeyManager::ReadStoredCount() {
    // One read per instance: a second would replace the count in memory with the stored one.
    if (read_) return;
    read_ = true;
    _currentKeyNumber = engine::PlayerPrefs::GetInt(CURRENT_TREASURE_KEY_NUMBER_KEY, 0);
}

void TR_KeyManager::AddKey(int keysToAdd) {
    ReadStoredCount();
    if (_currentKeyNumber >= _maxKeyNumber) {
        engine::Log::Debug("Can't add more key : current key number would be higher than max key number");
        return;
    }
    // Holding 2 of 3 and adding 3 gives min(3, 5) = 3; the surplus is lost.
    _currentKeyNumber = std::min(_maxKeyNumber, _currentKeyNumber + keysToAdd);
    // Stored at once: a key found in play must outlive the next reload.
    SaveKeyPrefab();
    OnKeyUsedEvent.Invoke();
}

void TR_KeyManager::UseKey() {
    ReadStoredCount();
    if (_currentKeyNumber <= 0) {
        engine::Log::Debug("Can't use any key : current key number = 0");
        return;
    }
    --_currentKeyNumber;
    // Listeners already see the lowered count here, though it is stored only after they return.
    OnKeyUsedEvent.Invoke();
    SaveKeyPrefab();
}

void TR_KeyManager::SaveKeyPrefab() {
    engine::PlayerPrefs::SetInt(CURRENT_TREASURE_KEY_NUMBER_KEY, _currentKeyNumber);
}

void TR_KeyManager::OpenChestRoom() {
    ReadStoredCount();
    if (UIController::Instance) UIController::Instance->ShowPanelInstantly(UIPanelName::TREASURE_ROOM, true);
    OnChestRoomOpenedEvent.Invoke();
    // Keys come after the panel is shown, since the room's key row ignores the event while
    // inactive.
    AddKey(kRoomKeys);
}

void TR_KeyManager::CloseChestRoom() { engine::Engine::Get().ReloadScene(); }
