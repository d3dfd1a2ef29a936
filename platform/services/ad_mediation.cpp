/*
 * Implements the ad interface twice, without any ad network. The recording version writes each
 * call down as text and stores the callbacks, which run only when a Fire method is called. The
 * offline version answers at once or not at all, and keeps one flag so that its notice is logged a
 * single time.
 */
#include "platform/services/ad_mediation.h"

#include "platform/log.h"

namespace engine {

std::string_view ToString(ConsentApplies consent) {
    switch (consent) {
    case ConsentApplies::Undetermined: return "Undetermined";
    case ConsentApplies::Applies: return "Applies";
    case ConsentApplies::DoesNotApply: return "DoesNotApply";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

void RecordingAdMediation::SetSdkKey(const std::string& key) { calls.push_back("SetSdkKey(" + key + ")"); }

void RecordingAdMediation::Initialize(StartedCallback callback) {
    calls.push_back("Initialize()");
    // Only stored here; the SDK counts as started when FireStarted is called.
    onStarted = std::move(callback);
}

void RecordingAdMediation::SetHasUserConsent(bool consent) {
    calls.push_back(std::string("SetHasUserConsent(") + (consent ? "true" : "false") + ")");
}

void RecordingAdMediation::SetRewardedListener(Listener l) {
    calls.push_back("SetRewardedListener()");
    listener = std::move(l);
}

void RecordingAdMediation::LoadRewardedAd(const std::string& adUnitId) {
    calls.push_back("LoadRewardedAd(" + adUnitId + ")");
    lastAdUnitId = adUnitId;
}

// Queries are recorded too, so an expected call list has to include them.
bool RecordingAdMediation::IsRewardedAdReady(const std::string& adUnitId) {
    calls.push_back("IsRewardedAdReady(" + adUnitId + ")");
    return ready;
}

// Neither `ready` nor the listener is touched; a test sends what follows, such as FireDisplayed
// and then FireHidden.
void RecordingAdMediation::ShowRewardedAd(const std::string& adUnitId) {
    calls.push_back("ShowRewardedAd(" + adUnitId + ")");
    lastAdUnitId = adUnitId;
}

// The callback stays stored, so it can be fired more than once.
bool RecordingAdMediation::FireStarted(ConsentApplies consent) {
    if (!onStarted) return false;
    onStarted(consent);
    return true;
}

namespace {
// Calls a listener member if it is set. Handler and arguments are copies, so
// a handler may replace the listener or load another ad unit while it runs.
template <typename F, typename... Args>
bool Deliver(const F& handler, Args... args) {
    if (!handler) return false;
    F copy = handler;
    copy(args...);
    return true;
}
}  // namespace

// The ad unit is the one last loaded or shown, and an empty string before either has happened.
bool RecordingAdMediation::FireLoaded() { return Deliver(listener.onLoaded, lastAdUnitId); }
bool RecordingAdMediation::FireLoadFailed(int code) { return Deliver(listener.onLoadFailed, lastAdUnitId, code); }
bool RecordingAdMediation::FireDisplayFailed(int code) {
    return Deliver(listener.onDisplayFailed, lastAdUnitId, code);
}
bool RecordingAdMediation::FireDisplayed() { return Deliver(listener.onDisplayed, lastAdUnitId); }
bool RecordingAdMediation::FireClicked() { return Deliver(listener.onClicked, lastAdUnitId); }
bool RecordingAdMediation::FireHidden() { return Deliver(listener.onHidden, lastAdUnitId); }
bool RecordingAdMediation::FireRewardReceived(const std::string& label, int amount) {
    return Deliver(listener.onRewardReceived, lastAdUnitId, label, amount);
}

// Shared by Initialize and LoadRewardedAd, so whichever runs first does the logging.
void OfflineAdMediation::SayUnavailable() {
    if (said_) return;
    said_ = true;
    Log::Info("Rewarded videos are unavailable offline");
}

void OfflineAdMediation::Initialize(StartedCallback onStarted) {
    SayUnavailable();
    // Runs before Initialize returns, so whatever the callback uses must be ready before the call.
    if (onStarted) onStarted(ConsentApplies::Undetermined);
}

void OfflineAdMediation::LoadRewardedAd(const std::string&) { SayUnavailable(); }

void OfflineAdMediation::ShowRewardedAd(const std::string& adUnitId) {
    // Logged each time, outside the one-time notice: IsRewardedAdReady is always false here, so a
    // caller that checks it first does not get this far.
    Log::Warning("No rewarded video to show for \"" + adUnitId + "\" (offline)");
}

}  // namespace engine
