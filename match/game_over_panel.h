#pragma once
// GameOver_Panel (GAME_OVER): the lost-match view, normal or league. The
// amount is paid only through the rewarded button of the normal view, so it
// shows only when that button exists.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "screens/panel_operations.h"
#include "screens/ui_panel.h"

class GameOver_Panel : public engine::Behaviour<GameOver_Panel, UIPanel>, public GameOverScreenOperations {
public:
    engine::Ref<engine::GameObject> NormalGO;
    engine::Ref<engine::GameObject> LeagueGO;
    engine::Ref<engine::GameObject> RestartButton;  // designed at scale 0
    engine::Ref<engine::Text> amountCurrency;
    // The rewarded control that pays the amount, once the scene has one; the
    // amount shows only with it, so the panel never offers what it cannot pay.
    engine::Ref<engine::GameObject> payButton;
    engine::Ref<engine::GameObject> amountView;  // what holds the amount (its pill)

    void Init(bool isLeague, int amount) override;
};
