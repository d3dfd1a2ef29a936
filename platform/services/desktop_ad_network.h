#pragma once
// The desktop's own ad network: rewarded videos that are trailers of the game
// itself, since no phone ad SDK runs here. It keeps the state of the video
// being played (how far it is, whether it may be closed); a screen of the game
// draws it and calls CloseVideo when the player closes it. Everything runs on
// the clock given to Update (the simulated one in headless runs), and every
// notification is delivered from Update, on the main thread.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "platform/services/ad_mediation.h"

namespace engine {

// How loads and shows turn out, to see every notification path.
enum class AdsMode { Fill, NoFill, FailLoad, FailDisplay, Slow };

std::string_view ToString(AdsMode mode);
// "fill", "no-fill", "fail-load", "fail-display", "slow".
std::optional<AdsMode> ParseAdsMode(std::string_view text);

struct AdNetworkSettings {
    float videoLength = 15.0f;   // seconds of video
    float closeDelay = 5.0f;     // the close control appears after this
    float loadLatency = 1.0f;    // seconds from a load to its answer
    float startLatency = 0.2f;   // seconds from Initialize to "started"
    int fillRate = 100;          // percent of loads that find a video
    float slowFactor = 8.0f;     // Slow mode: loads take this many times longer
    AdsMode mode = AdsMode::Fill;
    ConsentApplies consent = ConsentApplies::DoesNotApply;
    std::uint64_t seed = 1;      // the fill-rate draws
};

// Error codes sent with the failure notifications.
inline constexpr int kAdErrorNoFill = 204;
inline constexpr int kAdErrorNetwork = -1009;
inline constexpr int kAdErrorNotReady = -24;
inline constexpr int kAdErrorDisplay = -23;

class DesktopAdNetwork : public AdMediation {
public:
    struct Video {
        std::string adUnitId;
        int trailer = 0;        // which trailer plays (0, 1, ...), for the screen
        float elapsed = 0.0f;
        float length = 0.0f;
        float closeDelay = 0.0f;
        bool Closable() const { return elapsed >= closeDelay; }
        float Remaining() const { return length > elapsed ? length - elapsed : 0.0f; }
    };

    explicit DesktopAdNetwork(AdNetworkSettings settings = {});

    void SetSdkKey(const std::string& key) override;
    void Initialize(StartedCallback onStarted) override;
    void SetHasUserConsent(bool consent) override;
    void SetRewardedListener(Listener listener) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void Update(float unscaledDelta) override;

    // The video on screen, if any.
    const std::optional<Video>& playing() const { return playing_; }
    // The player closed the video: before its end nothing is earned. Ignored
    // while the close control is not shown yet.
    bool CloseVideo();

    const AdNetworkSettings& settings() const { return settings_; }
    void SetSettings(const AdNetworkSettings& settings);
    bool started() const { return started_; }
    std::optional<bool> userConsent() const { return userConsent_; }
    bool keyValid() const { return keyValid_; }
    int trailerCount = 3;

    // An account key is 86 letters, digits, '-' or '_'.
    static bool IsValidKey(const std::string& key);

private:
    struct Pending {
        double due;
        std::function<void()> deliver;
    };
    void After(float delay, std::function<void()> deliver);
    void Notify(const std::function<void(const std::string&)>& handler, const std::string& unit);
    void FinishVideo(bool earned);
    bool Filled();

    AdNetworkSettings settings_;
    Listener listener_;
    StartedCallback onStarted_;
    double now_ = 0.0;
    std::deque<Pending> pending_;
    std::map<std::string, bool> ready_;
    std::map<std::string, bool> loading_;
    std::optional<Video> playing_;
    std::optional<bool> userConsent_;
    std::mt19937_64 rng_;
    bool started_ = false;
    bool keyValid_ = false;
    int nextTrailer_ = 0;
};

}  // namespace engine
