#pragma once
// The league screen (LEAGUE): the progress counter ("03 / 24"), the current
// localisation's reward model with its owned marker, its name and flag, and
// one of three views: the play control, or the view after a won or a lost
// league match (with the chrono and the unlock controls).
#include <string>

#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "screens/panel_operations.h"
#include "screens/ui_panel.h"

class League_Panel : public engine::Behaviour<League_Panel, UIPanel>, public LeagueScreenOperations {
public:
    engine::Ref<engine::Text> countUnlockRegion;
    engine::Ref<engine::GameObject> rewardedTransform;  // 3D anchor of the reward model
    engine::Ref<engine::GameObject> possedObj;          // owned marker
    engine::Ref<engine::GameObject> parentInfo;
    engine::Ref<engine::GameObject> Normalbutton;
    engine::Ref<engine::GameObject> WinLastleague;
    engine::Ref<engine::GameObject> LoseLastLeague;
    engine::Ref<engine::GameObject> RewardObj, buttonPlay, buttonNewRegion;  // not used
    // The localisation's name and flag in the info block.
    engine::Ref<engine::Text> localisationName;
    engine::Ref<engine::Image> localisationFlag;
    // The line under the reward: what winning here earns; once won here, how
    // the outfit can still be had; hidden once it is owned (the marker says it).
    engine::Ref<engine::Text> rewardCaption;
    std::string rewardText, wonRewardText;

    // "03 / 12": each number at least two digits.
    static std::string ProgressText(int current, int max);

    void InitProgress(int current, int max) override;
    void SetProgress(int current, int max) override;
    void InitRewarded(ScriptLocalisation* item) override;
    void InitUI(bool available, bool winLastLeague) override;
    void DisplayInfo(bool display) override;
};
