/*
 * Two lookups lead to a panel. Showing and hiding by name scan UIPanels for an index, while the
 * forwards go through listUI, the map filled in Awake, and cast the panel to the class or
 * interface they need. A successful show puts the panel on top of screenHistory unless it is
 * already there; the back operations pop that top and show the one beneath through the same show
 * calls. Until Awake has run the map is empty and a forward does nothing. The overlays, the flash
 * and the loading lock touch neither the panels nor the history.
 */
#include "screens/ui_controller.h"

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/tween.h"
#include "services/sound_manager.h"
#include "screens/gameplay_panel.h"
#include "screens/panel_operations.h"

engine::Ref<UIController> UIController::Instance;

namespace {
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Returns nothing, so a void method can log and leave in a single return statement.
void LogPanelNotFound(UIPanelName name) {
    engine::Log::Error(fmt::format("[UIController] Panel not found : {}", ToString(name)));
}
}  // namespace

void UIController::Awake() {
    Instance = this;
    // White at zero alpha: the image starts invisible whatever colour the scene gave it.
    if (FlashImage) FlashImage->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    SetLoadingLockScreenState(false);
    RegisterPanels();
}

void UIController::RegisterPanels() {
    // A filled map means registration is done; a panel added to UIPanels later can be shown and
    // hidden but gets no forwards.
    if (!listUI.empty()) return;
    for (auto& panel : UIPanels) {
        if (!panel) continue;
        // A repeated name is a scene error; the first panel keeps the name.
        if (!listUI.emplace(panel->PanelName, panel).second)
            engine::Log::Error(fmt::format("[UIController] Panel registered twice : {}", ToString(panel->PanelName)));
    }
}

// --- panels -------------------------------------------------------------

int UIController::GetPanelIndex(UIPanelName name) const {
    int found = -1;
    // The scan runs to the end, so the last panel with the name gives the index. Empty slots are
    // passed over, and -1 means that no panel has the name.
    for (int i = 0; i < static_cast<int>(UIPanels.size()); ++i)
        if (UIPanels[i] && UIPanels[i]->PanelName == name) found = i;
    return found;
}

// Gives null both for an index out of range and for an empty slot, so callers need a single check.
UIPanel* UIController::PanelAt(int i) const {
    if (i < 0 || i >= static_cast<int>(UIPanels.size())) return nullptr;
    return UIPanels[i].get();
}

void UIController::PushHistory(UIPanel& panel) {
    // Only a repeat of the current top is dropped. Showing A, A, B leaves A, B, while A, B, A
    // leaves three entries, so going back retraces each step.
    if (screenHistory.empty() || screenHistory.back().get() != &panel) screenHistory.emplace_back(&panel);
}

void UIController::ShowPanelInstantly(UIPanelName name, bool hideOtherPanels) {
    if (name == UIPanelName::TREASURE_ROOM) engine::Log::Debug("TRYING TO SHOW TREASURE ROOM");
    int index = GetPanelIndex(name);
    // An unknown name leaves the visible panels and the history as they were, because this check
    // comes before any change.
    if (index < 0) return LogPanelNotFound(name);
    UIPanel& panel = *UIPanels[index];
    panel.gameObject().SetActive(true);
    if (hideOtherPanels)
        for (int i = 0; i < static_cast<int>(UIPanels.size()); ++i) HidePanelInstantly(i);  // the shown one too
    PushHistory(panel);
    // This has to follow the loop, which has just hidden this panel along with the others.
    panel.ShowInstantly();
}

void UIController::ShowPanel(UIPanelName name, bool HideOtherPanels) {
    int index = GetPanelIndex(name);
    if (index < 0) return LogPanelNotFound(name);
    UIPanel& panel = *UIPanels[index];
    panel.gameObject().SetActive(true);
    // The target is left out here, unlike in the instant version, so that no fade-out is started
    // on the panel about to fade in.
    if (HideOtherPanels)
        for (int i = 0; i < static_cast<int>(UIPanels.size()); ++i)
            if (i != index) HidePanel(i);
    PushHistory(panel);
    SoundManager::Play(cue::Whoosh);
    panel.Show(AnimationDuration);
}

bool UIController::PopHistory() {
    // Going back takes two entries, the one to leave and the one to return to: title, shop becomes
    // title. With a single entry the history is left alone, so the current screen is never popped.
    if (screenHistory.size() < 2) {
        engine::Log::Error("Not enough screens in history");
        return false;
    }
    screenHistory.pop_back();
    return true;
}

void UIController::ShowPreviousPanel() {
    if (!PopHistory()) return;
    // The new top is shown, and not pushed again since it is already on top.
    if (auto* top = screenHistory.back().get()) ShowPanel(top->PanelName, true);
}

void UIController::ShowPreviousPanelInstantly() {
    if (!PopHistory()) return;
    // This goes through the normal show, which hides the other panels, the one just left included.
    if (auto* top = screenHistory.back().get()) ShowPanelInstantly(top->PanelName, true);
}

void UIController::HidePanel(UIPanelName name) {
    int index = GetPanelIndex(name);
    if (index < 0) return LogPanelNotFound(name);
    HidePanel(index);
}

void UIController::HidePanel(int i) {
    // An index without a panel is ignored silently; only the lookups by name log an error.
    if (auto* panel = PanelAt(i)) panel->Hide(AnimationDuration);
}

// The history is not touched: its top is still the last panel shown, and showing that panel again
// adds no entry.
void UIController::HidePanels() {
    for (auto& panel : UIPanels)
        if (panel) panel->Hide(AnimationDuration);
}

void UIController::HidePanelInstantly(UIPanelName name) {
    int index = GetPanelIndex(name);
    if (index < 0) return LogPanelNotFound(name);
    HidePanelInstantly(index);
}

void UIController::HidePanelInstantly(int i) {
    if (auto* panel = PanelAt(i)) panel->HideInstantly();
}

// --- overlays -------------------------------------------------------------

void UIController::FadeCashOverlay(float to) {
    if (!CashOverlay) return;
    engine::GameObject& overlay = CashOverlay->gameObject();
    // A fade still running is dropped first, or a show followed quickly by a hide would have two
    // tweens driving the same alpha.
    engine::Tweens::CancelAll(overlay);
    // Unscaled time lets the fade finish even while the game clock is stopped.
    engine::Tweens::Alpha(overlay, to, AnimationDuration).SetEase(AnimationEase).SetIgnoreTimeScale();
}

void UIController::ShowCashOverlay() { FadeCashOverlay(1.0f); }
void UIController::HideCashOverlay() { FadeCashOverlay(0.0f); }

void UIController::Flash() {
    if (!FlashImage) {
        engine::Log::Error("Can't flash because FlashImage is null");
        return;
    }
    // A flash during a flash starts over: the earlier tween is cancelled by its id so that it
    // cannot keep lowering the alpha set below.
    engine::Tweens::Cancel(ltFlash);
    FlashImage->gameObject().SetActive(true);
    FlashImage->color = kWhite;
    // The callback holds its own reference to the image rather than using this controller, and
    // checks it on each step in case the image is gone before the tween ends. With the default
    // settings the alpha falls from 1 to 0 in 0.15 seconds.
    engine::Ref<engine::Image> image = FlashImage;
    // On game time, unlike the panel fades.
    ltFlash = engine::Tweens::Value(gameObject(), FlashForce, 0.0f, FlashDuration, [image](float a) {
                  if (image) image->color = glm::vec4(1.0f, 1.0f, 1.0f, a);
              }).SetEase(FlashEase);
}

void UIController::SetNewCameraHUD(engine::Camera* cam) {
    canvasCamera = cam;
    engine::Log::Debug(fmt::format("Cam :: {}", cam ? cam->name() + " (Camera)" : std::string("null")));
}

void UIController::SetLoadingLockScreenState(bool locked) {
    if (RewardedLoadingLockGo) RewardedLoadingLockGo->SetActive(locked);
}

// --- forwards -------------------------------------------------------------

template <class P>
P* UIController::Registered(UIPanelName name) const {
    auto it = listUI.find(name);
    // No panel under the name is a normal case and stays silent; only a panel of the wrong class
    // is logged.
    if (it == listUI.end() || !it->second) return nullptr;
    // The operations interfaces are not bases of UIPanel, so this is a cast across the object's
    // class, which only dynamic_cast can do. It succeeds when the concrete panel derives from
    // both.
    auto* panel = dynamic_cast<P*>(it->second.get());
    if (!panel)
        engine::Log::Error(fmt::format("[UIController] Panel {} is not of the expected class", ToString(name)));
    return panel;
}

void UIController::CheckAccessRank(bool access) {
    if (auto* p = Registered<TitleScreenOperations>(UIPanelName::TITLE_SCREEN)) p->CheckLeagueButton(access);
}
void UIController::NotificationShop(bool notification) {
    if (auto* p = Registered<TitleScreenOperations>(UIPanelName::TITLE_SCREEN)) p->NotificationShop(notification);
}
void UIController::DisplayQuestion(QAPtr question_answer, bool typing) {
    // The question came in by value, so it can be moved on to the panel instead of copied.
    if (auto* p = Registered<GamePlay_Panel>(UIPanelName::GAMEPLAY)) p->DisplayQuestion(std::move(question_answer), typing);
}
void UIController::UnDisplayQuestion() {
    if (auto* p = Registered<GamePlay_Panel>(UIPanelName::GAMEPLAY)) p->UnDisplayQuestion();
}
void UIController::ChooseAnswer(bool goodOne, PlayerScript* playerAnswer) {
    if (auto* p = Registered<GamePlay_Panel>(UIPanelName::GAMEPLAY)) p->ChooseAnswer(goodOne, playerAnswer);
}
void UIController::DisplayGoodAnswer() {
    if (auto* p = Registered<GamePlay_Panel>(UIPanelName::GAMEPLAY)) p->DisplayGoodAnswer();
}
void UIController::ShowTurn(int number, int count) {
    if (auto* p = Registered<GamePlay_Panel>(UIPanelName::GAMEPLAY)) p->ShowTurn(number, count);
}
void UIController::ShowBotPick(const std::string& name, bool right) {
    if (auto* p = Registered<GamePlay_Panel>(UIPanelName::GAMEPLAY)) p->ShowBotPick(name, right);
}
void UIController::HideKeyBoard() {
    if (auto* p = Registered<GamePlay_Panel>(UIPanelName::GAMEPLAY)) p->HideKeyBoard();
}
void UIController::InitGameOver(bool isLeague, int amount) {
    // The cast names the interface here, whereas the gameplay forwards name the concrete class,
    // whose header this file includes.
    if (auto* p = Registered<GameOverScreenOperations>(UIPanelName::GAME_OVER)) p->Init(isLeague, amount);
}
void UIController::InitSuccessLeague(ScriptLocalisation* item) {
    if (auto* p = Registered<SuccessScreenOperations>(UIPanelName::LEVEL_SUCCESS)) p->DisplayLeagueSuccess(item);
}
void UIController::SetCurrencyButton(int amount) {
    if (auto* p = Registered<SuccessScreenOperations>(UIPanelName::LEVEL_SUCCESS)) p->SetButtonCurrency(amount);
}
void UIController::InitProgressLeague(int current, int max) {
    // Both numbers pass through unchanged; nothing here keeps current within max.
    if (auto* p = Registered<LeagueScreenOperations>(UIPanelName::LEAGUE)) p->InitProgress(current, max);
}
void UIController::SetProgressLeague(int current, int max) {
    if (auto* p = Registered<LeagueScreenOperations>(UIPanelName::LEAGUE)) p->SetProgress(current, max);
}
void UIController::SetRewardedleague(ScriptLocalisation* item) {
    if (auto* p = Registered<LeagueScreenOperations>(UIPanelName::LEAGUE)) p->InitRewarded(item);
}
void UIController::InitLeagueUI(bool available, bool winLastleague) {
    if (auto* p = Registered<LeagueScreenOperations>(UIPanelName::LEAGUE)) p->InitUI(available, winLastleague);
}
void UIController::DisplayInfoLeague(bool display) {
    if (auto* p = Registered<LeagueScreenOperations>(UIPanelName::LEAGUE)) p->DisplayInfo(display);
}
