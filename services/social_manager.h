#pragma once
// SocialManager: starts the social service and freezes the game clock while
// the service reports the game hidden (on the desktop: the window minimised
// or out of focus); showing it again releases only that hold. Lives for the whole run; a second copy destroys itself.
#include "platform/component.h"
#include "platform/ref.h"

class SocialManager : public engine::Behaviour<SocialManager> {
public:
    inline static engine::Ref<SocialManager> Instance;
    // Its hold on the game clock while hidden; the pause menu holds its own.
    static constexpr unsigned kClockHold = 1u << 1;

    void Awake() override;
    static void OnGameShown(bool isGameShown);
};
