#pragma once
// One pin of the league globe: the localisation's point on the globe, its
// info popup, its flag (shown on the league set during its matches), its
// reward item and the won / not won markers. The win is stored under
// "WIN_" + ID.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/material.h"
#include "platform/ref.h"

class ShopItem_Spawnable;

class ScriptLocalisation : public engine::Behaviour<ScriptLocalisation> {
public:
    std::string ID;
    engine::Ref<engine::GameObject> pivotEarth;  // designer: the point on the globe
    engine::Ref<engine::GameObject> infoPin;     // designer: the popup
    engine::Ref<ShopItem_Spawnable> rewardedItem;
    glm::vec3 scaleReward{1.0f};
    std::shared_ptr<engine::Material> flagCountry;
    engine::Ref<engine::GameObject> ValidatePin;  // shown once won
    engine::Ref<engine::GameObject> PositionPin;  // shown while not won
    std::string displayName;                      // designer: the name players read

    static constexpr float kPopupTime = 0.15f;

    bool win() const;
    void Init(const std::string& obj, bool isCurrent);
    void SetWin();
    void DisplayInfo(bool display);

private:
    void ShowMarkers();
    int popupTween_ = -1;
};
