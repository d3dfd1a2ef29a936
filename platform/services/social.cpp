/*
 * Holds the callbacks the game passes to Initialize and calls them back, on a test's demand in
 * RecordingSocial and from start-up and window changes in DesktopSocial. Stored callbacks run from
 * a local copy, so one that calls Initialize again does not destroy the function being run.
 */
#include "platform/services/social.h"

#include "platform/log.h"

namespace engine {

bool RecordingSocial::IsInitialized() {
    calls.push_back("IsInitialized()");
    return initialized;
}

void RecordingSocial::Initialize(InitializedCallback initializedCallback, GameShownCallback gameShownCallback) {
    calls.push_back("Initialize()");
    onInitialized = std::move(initializedCallback);
    onGameShown = std::move(gameShownCallback);
}

bool RecordingSocial::FireInitialized(bool succeeded) {
    initialized = succeeded;
    // The flag is already set here, even when no callback was given.
    if (!onInitialized) return false;
    auto callback = onInitialized;
    callback();
    return true;
}

bool RecordingSocial::FireGameShown(bool isGameShown) {
    if (!onGameShown) return false;
    auto callback = onGameShown;
    callback(isGameShown);
    return true;
}

void DesktopSocial::Initialize(InitializedCallback onInitialized, GameShownCallback onGameShown) {
    initialized_ = true;
    onGameShown_ = std::move(onGameShown);
    Log::Info("Social: initialised on the desktop (offline)");
    if (onInitialized) onInitialized();
}

void DesktopSocial::ActivateApp() { Log::Info("Social: app activated"); }

void DesktopSocial::SetGameShown(bool shown) {
    if (shown == shown_) return;
    // Stored even without a callback, so a change made before Initialize is not reported later.
    shown_ = shown;
    if (onGameShown_) {
        auto callback = onGameShown_;
        callback(shown);
    }
}

}  // namespace engine
