#pragma once
// Where the treasure keys show: a counter with key icons, the road to the
// chest room on the main screens, the key row inside the treasure room, and
// the go-to-room prompt.
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ease.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"

class TR_GameplayKeyDisplayer : public engine::Behaviour<TR_GameplayKeyDisplayer> {
public:
    engine::Ref<engine::Text> _currentKeyRecoltedText;
    std::vector<engine::Ref<engine::Image>> _keyIcons;
    engine::SpriteRef _enabledColor, _disabledColor;  // sprites of a held and a missing key

    void UpdateKeyDisplay(int currentKeyNumber);
};

class TR_RoadToChestRoomOverlay : public engine::Behaviour<TR_RoadToChestRoomOverlay> {
public:
    glm::vec4 _roadStepDisabledColor{0.35f, 0.35f, 0.45f, 1.0f};
    glm::vec4 _roadStepEnabledColor{1.0f, 0.78f, 0.24f, 1.0f};
    std::vector<engine::Ref<engine::Image>> _roadStepsFill;
    std::vector<engine::Ref<engine::GameObject>> _trophysEnabled;  // the gold keys, shown once reached
    // Lit only when the count is exactly 3, apart from the step list.
    engine::Ref<engine::Image> _finalStepFill;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void UpdateDisplay(int keyAmount);
    void UpdateDisplayToCurrentKeyAmount();
    void Hide();
    void Show();

private:
    // One token per subscription, in the order Awake made them; OnDestroy removes them by index.
    std::vector<int> tokens_;
};

class TR_PanelTreasureRoom_KeyDisplayer : public engine::Behaviour<TR_PanelTreasureRoom_KeyDisplayer> {
public:
    float _homeButtonScaleUpTime = 0.2f;
    engine::Ease _homeButtonEaseType = engine::Ease::OutBack;
    std::vector<engine::Ref<engine::GameObject>> _availableKeys;  // the gold keys, shown while held
    engine::Ref<engine::GameObject> _rewardedButtonMoreKeys;
    engine::Ref<engine::GameObject> _buttonNoThanksMoreKeys;
    // Shown while keys are left, and hidden when they run out or all chests are collected.
    engine::Ref<engine::GameObject> _keysRemainingDisplay;
    // Appears only once all chests are collected.
    engine::Ref<engine::GameObject> _homeButton;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void UpdateKeyDisplay();
    void UpdateRewardedButtonDisplay(int remainingKeys);

private:
    // Token of the single key event subscription, needed by OnDestroy.
    int token_ = 0;
};

class TR_ManageDisplaying : public engine::Behaviour<TR_ManageDisplaying> {
public:
    // Set in Awake by the first instance; empty before that.
    static engine::Ref<TR_ManageDisplaying> Instance;
    engine::Ref<engine::GameObject> _goToChestRoomButton;
    engine::Ref<engine::GameObject> _rewardedButtonChestRoom;
    engine::Ref<engine::GameObject> _noThanksRewardedChestRoom;

    void Awake() override;
    void EnableGoToChestRoomButton();
    void EnableChestRoomRewarded();
};
