#pragma once
// The treasure keys: how many the player holds (stored under
// "CurrentTreasureKeyNumber" at every change), and the treasure room that one
// key per chest opens.
#include <functional>

#include "platform/static_event.h"
#include "platform/component.h"
#include "services/scene_singleton.h"

class TR_KeyManager : public engine::Behaviour<TR_KeyManager, SceneSingleton<TR_KeyManager>> {
public:
    static constexpr const char* CURRENT_TREASURE_KEY_NUMBER_KEY = "CurrentTreasureKeyNumber";
    // Keys the room hands out when it opens, and the road's length.
    static constexpr int kRoomKeys = 3;

    using OnKeyUsed = std::function<void()>;
    using OnChestRoomOpened = std::function<void()>;
    using OnChestRoomClosed = std::function<void()>;
    inline static engine::StaticEvent<> OnKeyUsedEvent;
    inline static engine::StaticEvent<> OnChestRoomOpenedEvent;
    inline static engine::StaticEvent<> OnChestRoomClosedEvent;

    int _maxKeyNumber = 3;

    int MaxKeyNumber() const { return _maxKeyNumber; }
    int CurrentKeyNumber() const { return _currentKeyNumber; }
    bool HasKeyLeft() const { return _currentKeyNumber > 0; }
    bool canOpenChestRoom() const { return _currentKeyNumber >= _maxKeyNumber; }

    void Awake() override;
    void Start() override;

    void AddKey(int keysToAdd);
    void UseKey();
    void SaveKeyPrefab();
    void OpenChestRoom();
    void CloseChestRoom();

private:
    void ReadStoredCount();
    int _currentKeyNumber = 0;
    bool read_ = false;
};
