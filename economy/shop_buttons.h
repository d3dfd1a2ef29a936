#pragma once
// The shop screen's controls: the purchase button with its price, the
// unlocked-items counter, and the buttons that open and close the shop.
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"

class ShopItem;

// Bound to the purchase button. Refreshes its price and interactivity every
// 0.5 s, so it follows the balance and the draws.
class BUTTON_TryUnlockRandom : public engine::Behaviour<BUTTON_TryUnlockRandom> {
public:
    BUTTON_TryUnlockRandom();
    engine::Ref<engine::Button> m_Button;
    engine::Ref<engine::Text> m_PriceDisplayer;

    void Start() override;
    void Action();
    void UpdateButtonState();
};

// The "04/24" counter of unlocked items.
class ShopProgressTracker : public engine::Behaviour<ShopProgressTracker> {
public:
    ShopProgressTracker();
    engine::Ref<engine::Text> m_Text;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void UpdateCounter();
    // "04/24": each count on at least two digits.
    static std::string Format(int unlocked, int total);

private:
    int token_ = 0;
};

// Shows the SHOP panel (the shop manager's OpenShop moves the camera); its
// icon can cycle through sprites with a small nudge.
class BUTTON_ShowShop : public engine::Behaviour<BUTTON_ShowShop> {
public:
    bool _animateIcon = false;
    std::vector<engine::SpriteRef> _shopIcons;
    engine::Ref<engine::Image> _buttonImage;
    float _moveMult = 10.0f;
    float _moveTime = 0.2f;
    float timer = 0.0f;
    float _delayBeforeSpriteChange = 1.0f;
    int currentSpriteIndex = 0;

    void Update() override;
    void Action();
};

// Back to the title screen; the camera comes back and the shop's exit event
// is raised.
class BUTTON_CloseShop : public engine::Behaviour<BUTTON_CloseShop> {
public:
    void Action();
};
