#pragma once
// How a player reaches the treasure room: a key for every won match (handed
// out when the success screen opens), and the go-to-room prompt over the
// title screen once the keys fill the road; the camera then moves to the
// room's set.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "screens/ui_panel_animation.h"

class TR_Key;

// On the success panel: its first show in a scene collects the match's key.
class TR_WinKeyReward : public engine::Behaviour<TR_WinKeyReward, UIPanelAnimation> {
public:
    engine::Ref<TR_Key> key;
    engine::Ref<engine::GameObject> keyBadge;  // pops in when the key is won
    void ShowAnimation(float animDuration) override;

private:
    bool given_ = false;
};

// Offers the room over the title screen when every key is held.
class TR_ChestRoomOffer : public engine::Behaviour<TR_ChestRoomOffer> {
public:
    TR_ChestRoomOffer();
    float delay = 0.6f;  // after the title screen opens
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Offer();
    void Later();

private:
    int token_ = 0;
};

// The camera's place in the treasure room; the camera moves there when the
// room opens.
class TR_RoomViewpoint : public engine::Behaviour<TR_RoomViewpoint> {
public:
    float moveTime = 0.5f;
    void Awake() override;
    void OnDestroy() override;
    void MoveCameraHere();

private:
    int token_ = 0;
};
