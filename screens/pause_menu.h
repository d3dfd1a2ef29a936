#pragma once
// The pause: the back key or the pause control stops the game clock and asks, in
// the window, whether to leave the match (which throws it away) or go on.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

class PauseMenu : public engine::Behaviour<PauseMenu> {
public:
    static engine::Ref<PauseMenu> instance;
    // Its hold on the game clock, apart from the hidden game's (SocialManager).
    static constexpr unsigned kClockHold = 1u << 0;

    engine::Ref<engine::GameObject> overlay;  // the confirmation, hidden until paused

    void Awake() override;
    void OnDestroy() override;

    bool isOpen() const { return open_; }
    // Closed, and a match is in play (from the play control to the last
    // question's scoring).
    bool CanOpen() const;
    void Open();
    void Resume();
    void Toggle();
    // Leaves the match: the clock runs again and the scene reloads.
    void Leave();

private:
    bool open_ = false;
};
