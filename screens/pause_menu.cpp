#include "screens/pause_menu.h"

#include "director/match_director.h"
#include "platform/time.h"
#include "services/vibration_manager.h"

engine::Ref<PauseMenu> PauseMenu::instance;

void PauseMenu::Awake() {
    instance = this;
    if (overlay) overlay->SetActive(false);
}

// A reload while paused must not leave the next scene frozen.
void PauseMenu::OnDestroy() {
    if (open_) engine::Time::Release(kClockHold);
}

bool PauseMenu::CanOpen() const {
    return !open_ && (!MatchDirector::instance || MatchDirector::instance->MatchInPlay());
}

// Only a match in play pauses: a finished one has a result to keep.
void PauseMenu::Open() {
    if (!CanOpen()) return;
    open_ = true;
    engine::Time::Hold(kClockHold);
    VibrationManager::VibrateSelection();
    if (overlay) overlay->SetActive(true);
}

void PauseMenu::Resume() {
    if (!open_) return;
    open_ = false;
    engine::Time::Release(kClockHold);
    if (overlay) overlay->SetActive(false);
}

void PauseMenu::Toggle() {
    if (open_)
        Resume();
    else
        Open();
}

void PauseMenu::Leave() {
    Resume();
    if (MatchDirector::instance) MatchDirector::instance->RestartGame();
}
