#include "platform/time.h"
#include "rewards/mystery_manager.h"
#include "rewards_fixture.h"
#include "services/attribution_manager.h"
#include "screens/pause_menu.h"
#include "services/social_manager.h"

namespace {

class StartupTest : public RewardsFixture {
public:
    void TearDown() override {
        RewardsFixture::TearDown();
        engine::Time::SetTimeScale(1.0f);
    }
};

struct Ticker : engine::Behaviour<Ticker> {
    int ticks = 0;
    // Registers the method under the string that InvokeRepeating is given below.
    Ticker() { Expose("Tick", &Ticker::Tick); }
    void Tick() { ++ticks; }
};

TEST_F(StartupTest, SocialServiceFreezesTheGameClockWhileTheGameIsHidden) {
    auto& social = engine::Engine::Get().CreateObject("SocialManager").AddComponent<SocialManager>();
    EXPECT_EQ(CountCalls(services.social->calls, "Initialize()"), 1);
    EXPECT_EQ(CountCalls(services.analytics->calls, "Initialize()"), 1);
    services.social->FireInitialized(true);
    EXPECT_EQ(CountCalls(services.social->calls, "ActivateApp()"), 1);

    auto& ticker = engine::Engine::Get().CreateObject("Ticker").AddComponent<Ticker>();
    ticker.InvokeRepeating("Tick", 0.5f, 0.5f);
    engine::LogCapture log;
    services.social->FireGameShown(false);
    EXPECT_TRUE(log.Contains("Paused game"));
    Seconds(3.0f);
    EXPECT_EQ(ticker.ticks, 0) << "delayed calls wait while the game is hidden";
    services.social->FireGameShown(true);
    EXPECT_TRUE(log.Contains("Resumed game"));
    // Calls fall due at 0.5 s and 1.0 s of game time, and the next at 1.5 s. The extra 0.05 s
    // keeps the second one clear of rounding in the summed frame times.
    Seconds(1.05f);
    EXPECT_EQ(ticker.ticks, 2);

    auto& copy = engine::Engine::Get().CreateObject("SocialManager").AddComponent<SocialManager>();
    // The frame lets the second copy go through its start-up before the checks.
    Frame();
    EXPECT_EQ(SocialManager::Instance.get(), &social);
    EXPECT_EQ(CountCalls(services.social->calls, "Initialize()"), 1) << "a second copy starts nothing";
    (void)copy;
}

// The game hidden and the pause menu freeze the clock each for its own reason:
// the window regaining its focus never resumes a paused match, and resuming
// while hidden does not start the clock behind the other screen.
TEST_F(StartupTest, RegainingFocusKeepsAPausedMatchPaused) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;  // "pause", "resume", "hide", "show"
        bool running;
    } cases[] = {
        {"paused, hidden, shown", {"pause", "hide", "show"}, false},
        {"hidden, paused, shown", {"hide", "pause", "show"}, false},
        {"paused, hidden, shown, resumed", {"pause", "hide", "show", "resume"}, true},
        {"paused, hidden, resumed while hidden", {"pause", "hide", "resume"}, false},
        {"hidden, shown", {"hide", "show"}, true},
    };
    engine::Engine::Get().CreateObject("SocialManager").AddComponent<SocialManager>();
    services.social->FireInitialized(true);
    auto& menu = engine::Engine::Get().CreateObject("PauseMenu").AddComponent<PauseMenu>();
    engine::Time::SetTimeScale(1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& step : c.steps) {
            if (step == "pause") menu.Open();
            if (step == "resume") menu.Resume();
            if (step == "hide") services.social->FireGameShown(false);
            if (step == "show") services.social->FireGameShown(true);
        }
        EXPECT_EQ(engine::Time::timeScale(), c.running ? 1.0f : 0.0f);
        const float before = engine::Time::time();
        Seconds(0.5f);
        EXPECT_EQ(engine::Time::time() > before, c.running);
        menu.Resume();
        services.social->FireGameShown(true);
    }
}

TEST_F(StartupTest, DesktopSocialTellsTheGameOncePerChange) {
    engine::DesktopSocial social;
    std::vector<bool> told;
    social.Initialize(nullptr, [&](bool shown) { told.push_back(shown); });
    // The game counts as shown at first, so the opening true is no change. The first false and the
    // next true are reported, and their repeats are not.
    for (bool shown : {true, false, false, true, true}) social.SetGameShown(shown);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

TEST_F(StartupTest, AttributionStartsWithItsSettingsAndLogsNoSecret) {
    // Built inactive so that the designer values are in place at its start.
    auto& o = engine::Engine::Get().CreateObject("AttributionManager");
    o.SetActive(false);
    auto& a = o.AddComponent<AttributionManager>();
    a.m_appToken = "tok3nS3cr3t";
    a.m_isDebug = false;
    a.m_secretVariable1 = 987654;
    a.m_secretVariable5 = 424242;
    // Activation is what starts the component, so the fields above must be filled in before it.
    o.SetActive(true);
    ASSERT_EQ(services.attribution->starts.size(), 1u);
    const auto& config = services.attribution->starts.back();
    EXPECT_EQ(config.appToken, "tok3nS3cr3t");
    EXPECT_EQ(config.environment, engine::AttributionEnvironment::Production);
    EXPECT_EQ(config.logLevel, engine::AttributionLogLevel::Info);
    // The fields are numbered from 1 and the array from 0, so variable 1 lands at index 0 and
    // variable 5 at index 4.
    EXPECT_EQ(config.secret[0], 987654);
    EXPECT_EQ(config.secret[4], 424242);
    engine::LogCapture log;
    // The double above only recorded the config. The desktop implementation is run here to get
    // real log lines to search.
    engine::DesktopAttribution().Start(config);
    EXPECT_TRUE(log.Contains("Production"));
    for (auto& line : log.lines()) {
        // Searching for the first few characters also catches a token that is logged in part.
        EXPECT_EQ(line.text.find("tok3n"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("987654"), std::string::npos) << line.text;
    }
}

TEST_F(StartupTest, MysteryPanelWithoutGiftsReportsAndReloads) {
    engine::LogCapture log;
    auto* mm = MysteryManager::Instance();
    mm->DisplayMysteryPanel();
    EXPECT_TRUE(log.Contains("No more Mystery Gift to unlock -> current mystery gift index = 0"));
    EXPECT_EQ(CountCalls(services.analytics->calls, "DesignEvent(No More Mystery Gift To Unlock.)"), 1);
    EXPECT_TRUE(engine::Engine::Get().reloadPending());
}

TEST_F(StartupTest, OpeningAGiftStoresItsIndexBeforeTheAnimationEnds) {
    auto* mm = MysteryManager::Instance();
    engine::LogCapture log;
    mm->UnlockMysteryGift();
    // The default of -1 tells a missing key from a stored index 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LastGiftIndex", -1), 0);
    mm->DisplayMysteryPanel(40.0f);
    EXPECT_TRUE(log.Contains("TOTAL MYSTERY GIFT 0"));
    // The stored value names the gift just opened, 0, while the running index has already moved on
    // to 1.
    EXPECT_TRUE(log.Contains("current mystery gift index = 1"));
}

TEST_F(StartupTest, GiftOpeningPlaysItsThreePartsAndShowsContinue) {
    auto& e = engine::Engine::Get();
    auto& panelObject = e.CreateObject("Panel");
    auto& mysteryPanel = panelObject.AddComponent<MysteryItemPanel>();
    auto& image = e.CreateObject("Image", &panelObject);
    auto& preview = e.CreateObject("Preview", &panelObject);
    auto& cont = e.CreateObject("Continue", &panelObject);
    preview.SetActive(false);
    mysteryPanel._mysteryImage = image;
    mysteryPanel._previewImage = preview;
    mysteryPanel._continueButton = cont;
    MysteryManager::Instance()->mysteryItemPanel = mysteryPanel;
    mysteryPanel.ResetButtonScale();
    EXPECT_EQ(cont.transform().localScale, glm::vec3(0.0f));
    MysteryManager::Instance()->UnlockMysteryGift();
    Seconds(0.1f);
    EXPECT_FALSE(preview.activeSelf());
    Seconds(1.0f);  // 0.2 s shake, 0.5 s stretch, then the reveal
    EXPECT_TRUE(preview.activeSelf());
    Seconds(0.5f);
    EXPECT_NEAR(cont.transform().localScale.x, 1.0f, 1e-3f);
    EXPECT_NEAR(image.transform().localScale.x, 0.0f, 1e-3f);
    int light = 0;
    for (auto h : services.haptics->played) light += h == engine::HapticType::LightImpact ? 1 : 0;
    EXPECT_GE(light, 5) << "a light haptic every 0.04 s during the shake";
}

}  // namespace
