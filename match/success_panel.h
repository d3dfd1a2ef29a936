#pragma once
// Success_Panel (LEVEL_SUCCESS): the collect view of a won normal match and
// the reward view of a won league match.
#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "screens/panel_operations.h"
#include "screens/ui_panel.h"

class ScriptLocalisation;

class Success_Panel : public engine::Behaviour<Success_Panel, UIPanel>, public SuccessScreenOperations {
public:
    Success_Panel();

    engine::Ref<engine::Text> textButton;  // the collect control's amount
    int amountSave = 0;
    engine::Ref<engine::Text> tripleButtonText;  // the amount offered for a video
    int amountMiniSuccess = 0;                   // designer
    engine::Ref<engine::GameObject> normalSuccess;
    engine::Ref<engine::GameObject> leagueSuccess;
    engine::Ref<engine::GameObject> posrewarded;
    // The league reward on offer (a shop item with a model), read by the
    // league reward button (the localisation's reward, when the shop has it).
    engine::Ref<engine::Component> itemToUnlock;
    engine::Ref<engine::GameObject> lostITObj;

    void Awake() override;

    void SetButtonCurrency(int amount) override;
    void DisplayLeagueSuccess(ScriptLocalisation* item) override;
    engine::Component* ItemToUnlock() const override { return itemToUnlock.get(); }
    // Shows a copy of the reward's model on the HUD layer at posrewarded.
    void ShowRewardModel(const engine::GameObject& model, const glm::vec3& scaleReward);
    void CollectAndContinue();
    void Restart();

private:
    bool collected_ = false;  // the pending amount is credited once
};
