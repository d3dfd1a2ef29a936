#pragma once
// The line under the shop's purchase control: how to wear an item, or, when
// the coins do not reach the price, how to earn more; for a moment after a
// tap on a locked item, how to get one.
#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

class ShopHint : public engine::Behaviour<ShopHint> {
public:
    engine::Ref<engine::Text> label;
    std::string wearText = "Tap an item you own to wear it";
    std::string earnText = "Win matches to earn coins";
    std::string lockedText = "Locked: unlock a surprise to win new looks";
    float lockedTime = 2.5f;  // seconds (real time) the locked line stays

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    int token_ = 0;
    float lockedUntil_ = -1.0f;
};
