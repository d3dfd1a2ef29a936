/*
 * Simulates a rewarded-ad network on a clock that moves only in Update. Loads, shows and the start
 * put their answers in pending_ with a due time, and Update delivers those that have come due. A
 * video lives in playing_ from ShowRewardedAd until it runs out in Update or CloseVideo ends it;
 * both go through FinishVideo. A unit is loading, then ready, then used up by a show, and must be
 * loaded again.
 */
#include "platform/services/desktop_ad_network.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "platform/log.h"

namespace engine {

std::string_view ToString(AdsMode mode) {
    switch (mode) {
    case AdsMode::Fill: return "fill";
    case AdsMode::NoFill: return "no-fill";
    case AdsMode::FailLoad: return "fail-load";
    case AdsMode::FailDisplay: return "fail-display";
    case AdsMode::Slow: return "slow";
    }
    return "?";
}

// Compares with the names from ToString, so the spelling is kept in one place; the match is exact
// and "Fill" gives no mode. A new mode must be added to this list as well.
std::optional<AdsMode> ParseAdsMode(std::string_view text) {
    for (AdsMode m : {AdsMode::Fill, AdsMode::NoFill, AdsMode::FailLoad, AdsMode::FailDisplay, AdsMode::Slow})
        if (ToString(m) == text) return m;
    return std::nullopt;
}

DesktopAdNetwork::DesktopAdNetwork(AdNetworkSettings settings) : settings_(settings), rng_(settings.seed) {}

// Reseeding restarts the fill draws, so the same seed repeats the same outcomes. Answers already
// pending keep their due times, and a playing video keeps its length.
void DesktopAdNetwork::SetSettings(const AdNetworkSettings& settings) {
    settings_ = settings;
    rng_.seed(settings.seed);
}

bool DesktopAdNetwork::IsValidKey(const std::string& key) {
    if (key.size() != 86) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char may hold, hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

// The key is a secret of the build: only whether it is well formed is logged.
void DesktopAdNetwork::SetSdkKey(const std::string& key) {
    keyValid_ = IsValidKey(key);
    if (keyValid_)
        Log::Info("Ad network: account key set");
    else
        Log::Error(fmt::format("Ad network: the account key is not valid ({} characters; 86 letters, digits, - or _ "
                               "expected)",
                               key.size()));
}

void DesktopAdNetwork::Initialize(StartedCallback onStarted) {
    onStarted_ = std::move(onStarted);
    Log::Info(fmt::format("Ad network: starting (loads: {}, fill rate {}%, video {} s, close after {} s)",
                          ToString(settings_.mode), settings_.fillRate, settings_.videoLength,
                          settings_.closeDelay));
    After(settings_.startLatency, [this] {
        started_ = true;
        if (onStarted_) {
            // Copied so that a callback which calls Initialize again does not replace the function
            // while it runs.
            auto callback = onStarted_;
            callback(settings_.consent);
        }
    });
}

void DesktopAdNetwork::SetHasUserConsent(bool consent) {
    userConsent_ = consent;
    Log::Info(std::string("Ad network: personalised ads ") + (consent ? "allowed" : "refused"));
}

void DesktopAdNetwork::SetRewardedListener(Listener listener) { listener_ = std::move(listener); }

// A delay of zero or less still waits for an Update, so the caller returns before its answer
// arrives.
void DesktopAdNetwork::After(float delay, std::function<void()> deliver) {
    pending_.push_back({now_ + std::max(0.0f, delay), std::move(deliver)});
}

void DesktopAdNetwork::Notify(const std::function<void(const std::string&)>& handler, const std::string& unit) {
    if (!handler) return;
    auto copy = handler;  // the handler may replace the listener
    copy(unit);
}

bool DesktopAdNetwork::Filled() {
    if (settings_.fillRate >= 100) return true;
    if (settings_.fillRate <= 0) return false;
    // A rate of 30 fills on draws 0 to 29 and misses on 30 to 99. Rates of 0 and 100 return above
    // without using up a draw.
    return static_cast<int>(rng_() % 100) < settings_.fillRate;
}

// Asks for a video for this unit. The latency is fixed now, but the outcome depends on the mode
// when the answer is due. With the default settings the answer takes 1 second, in Slow mode 1 x 8
// = 8 seconds.
void DesktopAdNetwork::LoadRewardedAd(const std::string& unit) {
    if (ready_[unit] || loading_[unit]) return;  // one video per ad unit, as the phone SDKs do
    loading_[unit] = true;
    const float latency =
        settings_.loadLatency * (settings_.mode == AdsMode::Slow ? std::max(1.0f, settings_.slowFactor) : 1.0f);
    After(latency, [this, unit] {
        // The flags change before the listener is told, so a handler can load again or show at
        // once.
        loading_[unit] = false;
        int error = 0;
        if (settings_.mode == AdsMode::FailLoad) error = kAdErrorNetwork;
        else if (settings_.mode == AdsMode::NoFill || !Filled()) error = kAdErrorNoFill;
        if (error == 0) {
            ready_[unit] = true;
            Notify(listener_.onLoaded, unit);
        } else if (listener_.onLoadFailed) {
            auto copy = listener_.onLoadFailed;
            copy(unit, error);
        }
    });
}

bool DesktopAdNetwork::IsRewardedAdReady(const std::string& unit) {
    auto it = ready_.find(unit);
    return it != ready_.end() && it->second && !playing_;
}

void DesktopAdNetwork::ShowRewardedAd(const std::string& unit) {
    const bool ready = IsRewardedAdReady(unit);
    if (!ready || settings_.mode == AdsMode::FailDisplay) {
        ready_[unit] = false;  // a failed display uses the video up
        const int code = ready ? kAdErrorDisplay : kAdErrorNotReady;
        After(0.0f, [this, unit, code] {
            if (!listener_.onDisplayFailed) return;
            auto copy = listener_.onDisplayFailed;
            copy(unit, code);
        });
        return;
    }
    ready_[unit] = false;
    // Capping the close delay at the length keeps a short video closable: a 3-second video with a
    // 5-second delay may be closed at 3.
    playing_ = Video{unit, nextTrailer_, 0.0f, settings_.videoLength, std::min(settings_.closeDelay, settings_.videoLength)};
    // Three trailers play as 0, 1, 2, 0; the lower bound of 1 avoids a remainder by zero.
    nextTrailer_ = (nextTrailer_ + 1) % std::max(1, trailerCount);
    After(0.0f, [this, unit] { Notify(listener_.onDisplayed, unit); });
}

// Needs a video in playing_. The unit is copied and the video cleared first, so handlers already
// find the screen free and may show another.
void DesktopAdNetwork::FinishVideo(bool earned) {
    const std::string unit = playing_->adUnitId;
    playing_.reset();
    // As the phone SDKs do: the reward first, then the video is hidden.
    if (earned && listener_.onRewardReceived) {
        auto copy = listener_.onRewardReceived;
        copy(unit, "coins", 1);
    }
    Notify(listener_.onHidden, unit);
}

bool DesktopAdNetwork::CloseVideo() {
    if (!playing_ || !playing_->Closable()) return false;
    // Closing a 15-second video at 7 seconds earns nothing, and the listener hears only that it
    // was hidden, within this call.
    FinishVideo(playing_->elapsed >= playing_->length);
    return true;
}

void DesktopAdNetwork::Update(float dt) {
    now_ += std::max(0.0f, dt);
    if (playing_) {
        playing_->elapsed = std::min(playing_->length, playing_->elapsed + std::max(0.0f, dt));
        if (playing_->elapsed >= playing_->length) FinishVideo(true);
    }
    // Deliveries may schedule more; those wait for a later frame.
    std::deque<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now_) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Answers due in the same frame go out in the order they were queued, not by due time.
    for (auto& p : due) p.deliver();
}

}  // namespace engine
