#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whether privacy-consent rules apply to this user, as the SDK reports it
// when it has started.
enum class ConsentApplies { Undetermined, Applies, DoesNotApply };

std::string_view ToString(ConsentApplies consent);

// The ad-mediation SDK, for rewarded videos only. Notifications arrive on the
// main thread; each names the ad unit it concerns.
class AdMediation {
public:
    // The rewarded-video notifications. Unset members are simply not called.
    struct Listener {
        std::function<void(const std::string& adUnitId)> onLoaded;
        std::function<void(const std::string& adUnitId, int errorCode)> onLoadFailed;
        std::function<void(const std::string& adUnitId, int errorCode)> onDisplayFailed;
        std::function<void(const std::string& adUnitId)> onDisplayed;
        std::function<void(const std::string& adUnitId)> onClicked;
        std::function<void(const std::string& adUnitId)> onHidden;
        std::function<void(const std::string& adUnitId, const std::string& label, int amount)> onRewardReceived;
    };
    using StartedCallback = std::function<void(ConsentApplies)>;

    virtual ~AdMediation() = default;
    // The account key is a secret of the build: implementations never log it.
    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts the SDK; `onStarted` is called once it has started.
    virtual void Initialize(StartedCallback onStarted) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    // Replaces the listener for rewarded notifications.
    virtual void SetRewardedListener(Listener listener) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    // Delivers the notifications that are due; called once per frame on the
    // main thread with the real (unscaled) frame time.
    virtual void Update(float /*unscaledDelta*/) {}
};

// Test double. Records every call in order as text ("LoadRewardedAd(unit)",
// "IsRewardedAdReady(unit)", "SetSdkKey(key)", ...); readiness is whatever
// `ready` says; the Fire* methods deliver notifications as the SDK would.
// Notification methods without an ad unit use the last one loaded or shown.
class RecordingAdMediation : public AdMediation {
public:
    void SetSdkKey(const std::string& key) override;
    void Initialize(StartedCallback onStarted) override;
    void SetHasUserConsent(bool consent) override;
    void SetRewardedListener(Listener listener) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    // False when there was nobody to tell (not initialised / no listener).
    bool FireStarted(ConsentApplies consent);
    bool FireLoaded();
    bool FireLoadFailed(int errorCode);
    bool FireDisplayFailed(int errorCode);
    bool FireDisplayed();
    bool FireClicked();
    bool FireHidden();
    bool FireRewardReceived(const std::string& label = "coins", int amount = 1);

    std::vector<std::string> calls;
    bool ready = false;
    std::string lastAdUnitId;
    StartedCallback onStarted;
    Listener listener;
};

// The desktop build has no ad network. It reports itself started (consent
// undetermined, so nothing is asked), never has a video, and says so once in
// the log. Loads send no failure, so the game does not retry in a loop.
class OfflineAdMediation : public AdMediation {
public:
    void SetSdkKey(const std::string&) override {}
    void Initialize(StartedCallback onStarted) override;
    void SetHasUserConsent(bool) override {}
    void SetRewardedListener(Listener) override {}
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string&) override { return false; }
    void ShowRewardedAd(const std::string& adUnitId) override;

private:
    void SayUnavailable();
    bool said_ = false;
};

}  // namespace engine
