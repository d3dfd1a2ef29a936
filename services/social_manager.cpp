/*
 * Starts the social service once and turns its shown/hidden reports into a hold on the game clock.
 * The first copy to wake becomes the instance and survives scene loads.
 */
#include "services/social_manager.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/services.h"
#include "platform/time.h"

void SocialManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::Services::Get().analytics->Initialize();
    engine::DontDestroyOnLoad(gameObject());
    engine::Social& social = *engine::Services::Get().social;
    // When the service is already running, activation is enough; initialising is skipped, and with
    // it the registration of OnGameShown.
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // Success is judged inside the callback by asking the service again, since the callback
    // receives no result.
    social.Initialize(
        [] {
            engine::Social& s = *engine::Services::Get().social;
            if (s.IsInitialized())
                s.ActivateApp();
            else
                engine::Log::Error("Failed to initialize the social service");
        },
        &SocialManager::OnGameShown);
}

void SocialManager::OnGameShown(bool isGameShown) {
    if (isGameShown) {
        engine::Log::Debug("Resumed game");
        engine::Time::Release(kClockHold);  // a paused match stays paused
    } else {
        engine::Log::Debug("Paused game");
        engine::Time::Hold(kClockHold);
    }
}
