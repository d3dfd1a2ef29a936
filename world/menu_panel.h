#pragma once
// The title screen: the player's name field, the league button with its
// locked/open notes, and the shop badge.
#include "director/match_director.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "screens/panel_operations.h"
#include "screens/ui_panel.h"

class Menu_Panel : public engine::Behaviour<Menu_Panel, UIPanel>, public TitleScreenOperations {
public:
    MatchDirector::Handle gm;
    engine::Ref<engine::InputField> field;
    engine::Ref<engine::Button> buttonleague;
    engine::Ref<engine::GameObject> infoNoAccessLeague;
    engine::Ref<engine::GameObject> infoAccessLeague;
    engine::Ref<engine::GameObject> notificationShop;

    void Start() override;

    // Bound by the scene to the name field's end of edit.
    void ChangeName();
    // Bound by the scene to the league control: opens the league when a
    // league screen is registered, and otherwise says it is not there yet
    // (rather than making the next match a league match with no league).
    void OpenLeague();
    void CheckLeagueButton(bool access) override;
    void NotificationShop(bool NotiON) override;
};
