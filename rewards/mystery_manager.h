#pragma once
// MysteryManager: what the MYSTERY panel shows and the opening of a gift.
// No gift is on offer yet, so opening the panel always ends in its
// exhausted-gifts path: a design event and a reload of the scene. It lives
// on an object that stays active (the panel is built inactive), so that its
// developer key M runs.
#include <string>

#include "platform/game_object.h"
#include "platform/ref.h"
#include "rewards/mystery_item_panel.h"
#include "services/scene_singleton.h"

class ShopItem_Spawnable;

class MysteryManager : public engine::Behaviour<MysteryManager, SceneSingleton<MysteryManager>> {
public:
    MysteryManager();

    static constexpr const char* LAST_GIFT_INDEX_COUNT = "LastGiftIndex";

    engine::Ref<engine::GameObject> _mysteryGiftHolder;
    engine::Ref<MysteryItemPanel> mysteryItemPanel;
    int totalStepsToGetGift = 5;
    float mysteryAnimationTime = 1.0f;
    int currentLevel = 0;
    int currentMysteryGiftIndex = 0;
    float giftUnlockedPercentage = 0.0f;
    int totalMysteryGiftCount() const { return 0; }

    void Update() override;
    void DisplayMysteryPanel();
    void DisplayMysteryPanel(float openPercentage);
    void UnlockMysteryGift();
    void OnGiftOpenedSequenceEnded();
    void LaunchLoopingVibrations(float duration, float frequency);
    void VibrateLight();
    void StopLoopingVibrations();

private:
    void Display(bool withPercentage, float openPercentage);
    static ShopItem_Spawnable* GiftItem(int index);
};
