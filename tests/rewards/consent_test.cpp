/*
 * Checks how consent is found out, asked for, stored and passed on. The question can be settled by
 * a stored answer, by a country lookup or by what the ad network reports at its start; the
 * player's answer then goes to the preferences, to the listeners and to the ad network.
 * Key_ConsentUserResponse is the state behind it all: 1 is consent, 2 is refusal, and a missing
 * key reads as 0 here. GDPRManager::Instance and OnConsentStateReady are static and outlive a
 * test, so tests have to clean up after themselves.
 */
#include "platform/desktop/sdl_browser.h"
#include "rewards_fixture.h"

namespace {

class ConsentTest : public RewardsFixture {
public:
    GDPRManager* gdpr = nullptr;
    engine::GameObject* window = nullptr;
    // Builds the manager with its window and runs Awake() by hand. Given a geolocation address and
    // no stored answer, Awake() sends the country request at once, so preferences and listeners
    // must be set up before this call.
    void MakeConsent(const std::string& geolocation = "") {
        auto& o = engine::Engine::Get().CreateObject("GDPRManager");
        window = &engine::Engine::Get().CreateObject("Window", &o);
        auto& g = o.AddComponent<GDPRManager>();
        g.UI_Consent_GO = window;
        g.privacyPolicyUrl = "https://example.com/privacy";
        g.geolocationUrl = geolocation;
        gdpr = &g;
        g.Awake();  // designer values are in place now, as in a scene load
    }
    void TearDown() override {
        RewardsFixture::TearDown();
        // A leftover Instance would make the next test's manager look like a second copy, which
        // destroys itself.
        GDPRManager::Instance = nullptr;
    }
};

TEST_F(ConsentTest, StoredAnswerReadsAsConsentAndAsked) {
    struct Case {
        int stored;  // -1: nothing stored
        bool hasConsent, asked;
    };
    // Only 1 and 2 count as answers. The other values, 0 and 3 included, read like a missing key:
    // not asked yet, with consent assumed by default.
    for (const Case& c : {Case{-1, true, false}, Case{1, true, true}, Case{2, false, true}, Case{3, true, false},
                          Case{0, true, false}}) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::DeleteAll();
        if (c.stored >= 0) engine::PlayerPrefs::SetInt("Key_ConsentUserResponse", c.stored);
        GDPRManager g;
        EXPECT_EQ(g.HasConsent(), c.hasConsent);
        EXPECT_EQ(g.ConsentAsked(), c.asked);
        // This flag decides only while there is no answer: a stored 3 read as consent above and
        // reads as no consent from here on.
        g.GiveConsentIfLocaleUnknown = false;
        if (!c.asked) {
            EXPECT_FALSE(g.HasConsent());
        }
    }
}

TEST_F(ConsentTest, AnswersAreStoredAnnouncedAndReachTheAdNetwork) {
    MakeConsent();
    MakeService();
    EXPECT_FALSE(window->activeSelf()) << "hidden at creation";
    std::vector<bool> heard;
    // The listener captures a local vector by reference and the event is static, so it has to be
    // removed before the test returns.
    const int id = GDPRManager::OnConsentStateReady.Add([&](bool c) { heard.push_back(c); });
    Frame();
    services.adMediation->FireStarted(engine::ConsentApplies::Applies);
    EXPECT_TRUE(window->activeSelf()) << "consent applies and nobody asked yet";
    gdpr->SetConsent(false);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Key_ConsentUserResponse"), 2);
    EXPECT_EQ(AdCalls("SetHasUserConsent(false)"), 1);
    gdpr->SetConsent(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Key_ConsentUserResponse"), 1);
    EXPECT_EQ(AdCalls("SetHasUserConsent(true)"), 1);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    GDPRManager::OnConsentStateReady.Remove(id);
}

TEST_F(ConsentTest, StoredAnswerIsPassedOnWithoutAsking) {
    // Stored before the manager exists, as if the player had refused in an earlier session.
    engine::PlayerPrefs::SetInt("Key_ConsentUserResponse", 2);
    MakeConsent();
    MakeService();
    Frame();
    services.adMediation->FireStarted(engine::ConsentApplies::Applies);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(AdCalls("SetHasUserConsent(false)"), 1);
}

TEST_F(ConsentTest, NothingIsAskedWhenConsentDoesNotApply) {
    MakeConsent();
    MakeService();
    Frame();
    // An undetermined result is treated like one where consent does not apply: the window stays
    // closed.
    for (auto c : {engine::ConsentApplies::DoesNotApply, engine::ConsentApplies::Undetermined})
        services.adMediation->FireStarted(c);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(AdCalls("SetHasUserConsent"), 0);
}

// The geolocation service answers ISO 3166 codes; the list holds the EU's
// "EL" and "UK": both forms ask, nothing else does.
TEST_F(ConsentTest, CountryCodesOfBothFormsNeedConsent) {
    for (const char* code : {"EL", "UK", "GR", "GB", "FR", "DE", "SE"})
        EXPECT_TRUE(GDPRManager::CountryNeedsGDPRConsent(code)) << code;
    // Codes are matched exactly, with no change of case, trimming or prefix match: "gr", " FR" and
    // "FRA" all fail. "CH" is a well-formed code that is simply not in the list.
    for (const char* code : {"US", "gr", "el", "", "FRA", " FR", "CH"})
        EXPECT_FALSE(GDPRManager::CountryNeedsGDPRConsent(code)) << code;
    EXPECT_EQ(GDPRManager::EU_CountryCodes.size(), 28u);
}

TEST_F(ConsentTest, CountryCheckAsksInTheEuAndStoresConsentElsewhere) {
    struct Case {
        // The response body, or the error text when ok is false.
        const char* answer;
        bool ok;
        bool windowShown;
        // What the preference must hold afterwards; 0 means that nothing was written.
        int stored;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {R"({"status":"success","countryCode":"GR","query":"1.2.3.4"})", true, true, 0, "NEED CONSENT. SHOW WINDOW"},
        {R"({"status":"success","countryCode":"US"})", true, false, 1, "CC = US"},
        {R"({"countryCode": )", true, false, 0, "Could not get geo data: "},
        // A lookup that failed is no answer: nothing stored, asked again next start.
        {R"({"status":"fail","message":"private range"})", true, false, 0, "gave no country code"},
        {R"({})", true, false, 0, "gave no country code"},
        {R"({"countryCode": null})", true, false, 0, "gave no country code"},
        {R"({"status":"success","countryCode":""})", true, false, 0, "gave no country code"},
        {"connection refused", false, false, 0, "connection refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Every round starts from nothing. The US case stores 1, and if that stayed, the next
        // round would send no request and stop at the assert below.
        engine::PlayerPrefs::DeleteAll();
        GDPRManager::Instance = nullptr;
        // A new capture for each round, so that a message logged by an earlier case cannot satisfy
        // a later one; several cases expect the same text.
        engine::LogCapture log;
        MakeConsent("https://geo.example/json");
        ASSERT_EQ(services.web->requests.size(), 1u);
        services.web->Complete(c.ok, c.answer);
        EXPECT_EQ(window->activeSelf(), c.windowShown);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Key_ConsentUserResponse", 0), c.stored);
        EXPECT_TRUE(log.Contains(c.logged));
        // The fake web service keeps its requests, and the next round expects to find exactly one.
        services.web->requests.clear();
        engine::Destroy(gdpr->gameObject());
        Frame();
    }
}

// The answer carries the player's address and position and comes from
// outside: the console sees none of it, and control characters never reach
// the terminal raw.
TEST_F(ConsentTest, TheGeolocationAnswerStaysOffTheConsoleAndIsEscaped) {
    MakeConsent("https://geo.example/json");
    ::testing::internal::CaptureStderr();
    services.web->Complete(true, "{\"status\":\"success\",\"countryCode\":\"US\",\"query\":\"203.0.113.9\","
                                 "\"lat\":48.85,\"city\":\"x\\u001b[2J\\n[error] forged\"}");
    services.web->requests.clear();
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(console.find("203.0.113.9"), std::string::npos) << console;
    EXPECT_EQ(console.find("48.85"), std::string::npos);
    EXPECT_EQ(console.find('\x1b'), std::string::npos);
    // The stored 1 proves that the answer was read and acted on; otherwise a quiet console could
    // just mean that it was ignored.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Key_ConsentUserResponse", 0), 1);
}

TEST_F(ConsentTest, CountryCheckWithAStoredAnswerOnlyAnnouncesIt) {
    engine::PlayerPrefs::SetInt("Key_ConsentUserResponse", 1);
    std::vector<bool> heard;
    // Added before MakeConsent(), because a stored answer is announced while the manager is being
    // set up.
    const int id = GDPRManager::OnConsentStateReady.Add([&](bool c) { heard.push_back(c); });
    MakeConsent("https://geo.example/json");
    EXPECT_TRUE(services.web->requests.empty());
    EXPECT_EQ(heard, std::vector<bool>{true});
    GDPRManager::OnConsentStateReady.Remove(id);
}

TEST_F(ConsentTest, LearnMoreOpensThePrivacyPageAndOnlyWebPages) {
    MakeConsent();
    gdpr->LearnMore();
    EXPECT_EQ(services.browser->opened, std::vector<std::string>{"https://example.com/privacy"});
    engine::LogCapture log;
    // The real browser class is used here instead of the fixture's fake, since the refusal of
    // addresses is its own work.
    engine::desktop::SdlBrowser sdl;
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "xdg-open; rm -rf /"})
        EXPECT_FALSE(sdl.OpenUrl(bad)) << bad;
    // One logged refusal for each of the four addresses: two with other schemes, one with a space
    // in it and one with no scheme.
    EXPECT_EQ(log.Count("refused"), 4);
}

TEST_F(ConsentTest, SecondServiceFromAReloadDestroysItself) {
    MakeConsent();
    auto& copy = engine::Engine::Get().CreateObject("GDPRManager").AddComponent<GDPRManager>();
    // The copy needs a frame to notice that Instance is taken and to be gone from the search
    // below.
    Frame();
    EXPECT_EQ(GDPRManager::Instance.get(), gdpr);
    EXPECT_EQ(engine::Engine::Get().FindObjectsOfType<GDPRManager>().size(), 1u);
    (void)copy;
}

}  // namespace
