#pragma once
// The one screen manager: shows and hides the HUD panels by name (at once or
// with a fade on unscaled time), keeps the history of shown panels for the
// back operations, forwards the match director's and the world map's calls to
// the concrete panels, and owns the cash overlay, the flash and the loading
// lock.
#include <map>
#include <vector>

#include "director/match_director.h"
#include "platform/camera.h"
#include "platform/component.h"
#include "platform/ease.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "screens/ui_panel.h"
#include "screens/ui_panel_name.h"

class PlayerScript;
class ScriptLocalisation;

class UIController : public engine::Behaviour<UIController> {
public:
    static engine::Ref<UIController> Instance;

    float AnimationDuration = 0.25f;
    engine::AnimationCurve AnimationEase;  // empty: linear
    std::vector<engine::Ref<UIPanel>> UIPanels;
    std::map<UIPanelName, engine::Ref<UIPanel>> listUI;  // filled once at creation
    engine::Ref<engine::CanvasGroup> CashOverlay;
    // History of shown panels; back() is the top (the current screen).
    std::vector<engine::Ref<UIPanel>> screenHistory;
    engine::Ref<engine::GameObject> RewardedLoadingLockGo;
    engine::Ref<engine::Image> FlashImage;
    float FlashDuration = 0.15f;
    float FlashForce = 1.0f;
    engine::AnimationCurve FlashEase;  // empty: linear
    int ltFlash = -1;
    engine::Ref<engine::Canvas> canvas;
    // The HUD canvas's render camera, as last set by SetNewCameraHUD (the
    // engine's canvas draws over the main view and keeps no camera itself).
    engine::Ref<engine::Camera> canvasCamera;

    void Awake() override;

    // --- panels ---------------------------------------------------------
    void ShowPanelInstantly(UIPanelName name) { ShowPanelInstantly(name, true); }
    void ShowPanelInstantly(UIPanelName name, bool hideOtherPanels);
    void ShowPanel(UIPanelName name) { ShowPanel(name, true); }
    void ShowPanel(UIPanelName name, bool HideOtherPanels);
    void ShowPreviousPanel();
    void ShowPreviousPanelInstantly();
    void HidePanel(UIPanelName name);
    void HidePanel(int i);
    void HidePanels();
    void HidePanelInstantly(UIPanelName name);

    // --- overlays -------------------------------------------------------
    void ShowCashOverlay();
    void HideCashOverlay();
    void Flash();
    void SetLoadingLockScreenState(bool locked);
    void SetNewCameraHUD(engine::Camera* cam);

    // --- forwards to the registered panels (nothing when none is there) --
    void CheckAccessRank(bool access);
    void NotificationShop(bool notification);
    void DisplayQuestion(QAPtr question_answer, bool typing = false);
    void UnDisplayQuestion();
    void ChooseAnswer(bool goodOne, PlayerScript* playerAnswer);
    void DisplayGoodAnswer();
    void ShowBotPick(const std::string& name, bool right);  // a bot's choice, shown at the reveal
    void ShowTurn(int number, int count);                   // the question in play, of the match's
    void HideKeyBoard();
    void InitGameOver(bool isLeague, int amount);
    void InitSuccessLeague(ScriptLocalisation* item);
    void SetCurrencyButton(int amount);
    void InitProgressLeague(int current, int max);
    void SetProgressLeague(int current, int max);
    void SetRewardedleague(ScriptLocalisation* item);
    void InitLeagueUI(bool available, bool winLastleague);
    void DisplayInfoLeague(bool display);

protected:
    // Fills listUI from UIPanels, once.
    void RegisterPanels();

private:
    int GetPanelIndex(UIPanelName name) const;
    UIPanel* PanelAt(int i) const;
    void HidePanelInstantly(int i);
    void PushHistory(UIPanel& panel);
    bool PopHistory();
    void FadeCashOverlay(float to);
    // The panel registered under `name` as the class that name must carry;
    // null when none is registered (or a panel of another class is).
    template <class P>
    P* Registered(UIPanelName name) const;
};
