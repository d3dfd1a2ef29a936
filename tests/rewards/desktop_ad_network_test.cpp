#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log_capture.h"
#include "platform/services/desktop_ad_network.h"

namespace engine {
namespace {

// Records the network's notifications as text.
struct Recorder {
    std::vector<std::string> seen;
    // The callbacks keep this recorder's address, so it must not move and must still exist
    // whenever the network is updated.
    AdMediation::Listener Listener() {
        AdMediation::Listener l;
        l.onLoaded = [this](const std::string& u) { seen.push_back("loaded " + u); };
        l.onLoadFailed = [this](const std::string& u, int e) { seen.push_back("loadFailed " + u + " " + std::to_string(e)); };
        l.onDisplayFailed = [this](const std::string& u, int e) {
            seen.push_back("displayFailed " + u + " " + std::to_string(e));
        };
        l.onDisplayed = [this](const std::string& u) { seen.push_back("displayed " + u); };
        l.onHidden = [this](const std::string& u) { seen.push_back("hidden " + u); };
        l.onRewardReceived = [this](const std::string& u, const std::string&, int) { seen.push_back("reward " + u); };
        return l;
    }
};

void Advance(DesktopAdNetwork& n, float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just below a whole number loses none:
    // 0.45 s gives 27 frames and 0.55 s gives 33.
    for (int i = 0, f = static_cast<int>(seconds * 60.0f + 0.5f); i < f; ++i) n.Update(1.0f / 60.0f);
}

AdNetworkSettings Quick(AdsMode mode) {
    AdNetworkSettings s;
    s.mode = mode;
    s.loadLatency = 0.5f;
    s.videoLength = 4.0f;
    s.closeDelay = 1.0f;
    return s;
}

TEST(DesktopAdNetworkTest, EachModeSendsItsNotifications) {
    struct Case {
        AdsMode mode;
        // Seconds from the load call until its answer must have arrived.
        float loadWait;
        std::vector<std::string> afterLoad, afterShow;
    };
    // Showing after a failed load is answered with -24, while a loaded video that fails to display
    // gives -23. Slow still loads, only later than the others.
    const std::vector<Case> cases = {
        {AdsMode::Fill, 0.55f, {"loaded u"}, {"displayed u"}},
        {AdsMode::NoFill, 0.55f, {"loadFailed u 204"}, {"displayFailed u -24"}},
        {AdsMode::FailLoad, 0.55f, {"loadFailed u -1009"}, {"displayFailed u -24"}},
        {AdsMode::FailDisplay, 0.55f, {"loaded u"}, {"displayFailed u -23"}},
        {AdsMode::Slow, 4.05f, {"loaded u"}, {"displayed u"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.mode)));
        DesktopAdNetwork n(Quick(c.mode));
        Recorder r;
        n.SetRewardedListener(r.Listener());
        n.LoadRewardedAd("u");
        // 27 frames stay below the latency of 0.5 s. The next Advance adds only the rest of
        // loadWait, here 0.1 s or 6 frames for the four quick modes.
        Advance(n, 0.45f);
        EXPECT_TRUE(r.seen.empty()) << "the answer takes the load latency";
        Advance(n, c.loadWait - 0.45f);
        EXPECT_EQ(r.seen, c.afterLoad);
        r.seen.clear();
        n.ShowRewardedAd("u");
        // One update is enough for the outcome of the show call to arrive.
        n.Update(1.0f / 60.0f);
        EXPECT_EQ(r.seen, c.afterShow);
    }
}

TEST(DesktopAdNetworkTest, WatchingToTheEndEarnsClosingEarlyDoesNot) {
    DesktopAdNetwork n(Quick(AdsMode::Fill));
    Recorder r;
    n.SetRewardedListener(r.Listener());
    n.LoadRewardedAd("u");
    Advance(n, 0.6f);
    ASSERT_TRUE(n.IsRewardedAdReady("u"));
    n.ShowRewardedAd("u");
    EXPECT_FALSE(n.IsRewardedAdReady("u")) << "a video plays once";
    // Half a second into the video, with a close delay of 1 s.
    Advance(n, 0.5f);
    EXPECT_FALSE(n.CloseVideo()) << "no close control before the close delay";
    // Now 4.1 s in, past the length of 4 s, so the video has ended by itself. The reward comes
    // before the hidden notification.
    Advance(n, 3.6f);
    EXPECT_FALSE(n.playing());
    EXPECT_EQ(r.seen, (std::vector<std::string>{"loaded u", "displayed u", "reward u", "hidden u"}));

    r.seen.clear();
    n.LoadRewardedAd("u");
    Advance(n, 0.6f);
    n.ShowRewardedAd("u");
    // 1.5 s lies after the close delay and before the end, the span in which closing early is
    // possible.
    Advance(n, 1.5f);
    ASSERT_TRUE(n.playing() && n.playing()->Closable());
    EXPECT_TRUE(n.CloseVideo());
    // Runs well past the point where the video would have ended, to show that no reward follows
    // later.
    Advance(n, 5.0f);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"loaded u", "displayed u", "hidden u"}));
}

TEST(DesktopAdNetworkTest, FillRateDecidesHowManyLoadsFindAVideo) {
    AdNetworkSettings s = Quick(AdsMode::Fill);
    // 30 percent of 400 loads is 120 on average, with a standard deviation of about 9. The limits
    // of 90 and 150 leave over three deviations on either side.
    s.fillRate = 30;
    DesktopAdNetwork n(s);
    Recorder r;
    n.SetRewardedListener(r.Listener());
    int filled = 0;
    for (int i = 0; i < 400; ++i) {
        r.seen.clear();
        n.LoadRewardedAd("u");
        Advance(n, 0.55f);
        ASSERT_EQ(r.seen.size(), 1u);
        if (r.seen[0] == "loaded u") {
            ++filled;
            n.ShowRewardedAd("u");
            // Plays the video to its end, so that the next round starts with none loaded or on
            // screen.
            Advance(n, 4.1f);
        }
    }
    EXPECT_GT(filled, 90);
    EXPECT_LT(filled, 150);
}

TEST(DesktopAdNetworkTest, StartsWithItsConsentSettingAndNeverLogsTheKey) {
    // An invented key of the accepted length: 4 + 80 + 2 = 86 characters. The long run of one
    // letter makes any larger piece of it easy to find in the log.
    const std::string key = "Qz7-" + std::string(80, 'a') + "_9";
    ASSERT_EQ(key.size(), 86u);
    LogCapture log;
    AdNetworkSettings s = Quick(AdsMode::Fill);
    s.consent = ConsentApplies::Applies;
    DesktopAdNetwork n(s);
    n.SetSdkKey(key);
    EXPECT_TRUE(n.keyValid());
    n.SetSdkKey(key + "!");  // a broken key is reported, still without it
    EXPECT_FALSE(n.keyValid());
    // Optional, so that a callback that never came differs from every consent value.
    std::optional<ConsentApplies> started;
    n.Initialize([&](ConsentApplies c) { started = c; });
    Advance(n, 1.0f);
    EXPECT_EQ(started, ConsentApplies::Applies);
    n.SetHasUserConsent(false);
    EXPECT_EQ(n.userConsent(), false);
    // Without this, an empty log would pass the loop below unchecked.
    EXPECT_FALSE(log.lines().empty());
    for (auto& line : log.lines()) {
        // The first search finds the beginning of the key, the second a piece cut from its middle.
        EXPECT_EQ(line.text.find(key.substr(0, 20)), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("aaaaaaaaaa"), std::string::npos) << line.text;
    }
}

}  // namespace
}  // namespace engine
