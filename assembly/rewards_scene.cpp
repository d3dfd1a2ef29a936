#include "assembly/rewards_scene.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include <fmt/format.h>

#include "assembly/hud/hud_parts.h"
#include "assembly/hud/hud_widgets.h"
#include "assembly/designer_fields.h"
#include "assembly/service_setup.h"
#include "platform/log.h"
#include "rewards/monetization_manager.h"
#include "rewards/rewarded_video_screen.h"
#include "services/attribution_manager.h"
#include "services/gdpr_manager.h"
#include "services/match_remote_config.h"
#include "services/services_pump.h"
#include "services/social_manager.h"

namespace hud {
void BuildVideoScreen(Builder& b, engine::GameObject& root, RewardedVideoScreen& screen);
void BuildConsentWindow(Builder& b, engine::GameObject& root, GDPRManager& gdpr);
}  // namespace hud

namespace {

// The video service's switches and names (rewards.json "ads"); the account
// key is read on its own, as the environment may replace it.
const DesignerFields<MonetizationManager> kVideoFields{
    "rewards",
    "ads",
    {
        {"enableMonetisation", &MonetizationManager::EnableMonetisation},
        {"activateAds", &MonetizationManager::ActivateAds},
        {"testMode", &MonetizationManager::TEST_MODE},
        {"rewardedAdUnitId", &MonetizationManager::rewardedAdUnitId},
        {"networkName", &MonetizationManager::adNetworkName},
    }};
// The privacy page is read on its own: a shipped page is found on disk.
const DesignerFields<GDPRManager> kConsentFields{
    "rewards",
    "consent",
    {
        {"geolocationUrl", &GDPRManager::geolocationUrl},
        {"giveConsentIfLocaleUnknown", &GDPRManager::GiveConsentIfLocaleUnknown},
    }};
constexpr Content::Range kQuestionCount{1, 100};
const DesignerFields<MatchRemoteConfig> kRemoteConfigFields{
    "rewards",
    "remoteConfig",
    {
        {"url", &MatchRemoteConfig::url},
        {"key", &MatchRemoteConfig::key},
        {"min", &MatchRemoteConfig::minQuestions, kQuestionCount},
        {"max", &MatchRemoteConfig::maxQuestions, kQuestionCount},
    }};
const DesignerFields<AttributionManager> kAttributionFields{
    "rewards",
    "attribution",
    {
        {"appToken", &AttributionManager::m_appToken},
        {"isDebug", &AttributionManager::m_isDebug},
        {"secret/0", &AttributionManager::m_secretVariable1},
        {"secret/1", &AttributionManager::m_secretVariable2},
        {"secret/2", &AttributionManager::m_secretVariable3},
        {"secret/3", &AttributionManager::m_secretVariable4},
        {"secret/4", &AttributionManager::m_secretVariable5},
    }};

// The account key may come from the environment so that a release build
// need not keep it in the content folder.
// The file's key is read either way, so that it is not reported as unused.
std::string SdkKey(const Content& c) {
    c.Hide("rewards", "ads/sdkKey");
    std::string key = c.String("rewards", "ads/sdkKey");
    if (const char* env = std::getenv("QUIZSTUDIO_AD_SDK_KEY"); env && *env) return env;
    return key;
}

void BuildVideoService(engine::Engine& e, const Content& c) {
    hud::Builder b(e, c);
    auto& root = b.Root("MonetizationManager");
    root.AddComponent<engine::Canvas>().sortingOrder = 100;  // above every other canvas
    auto& mm = root.AddComponent<MonetizationManager>();
    kVideoFields.Read(c, mm);
    mm.sdkKey = SdkKey(c);
    auto& screen = root.AddComponent<RewardedVideoScreen>();
    hud::BuildVideoScreen(b, root, screen);
}

// The privacy page: a web address, or a page shipped with the game named
// from the game's folder (the content folder's parent), opened as a file.
std::string PrivacyPage(const Content& c) {
    const std::string page = c.String("rewards", "consent/privacyPolicyUrl");
    if (page.empty() || page.find("://") != std::string::npos) return page;
#ifdef __EMSCRIPTEN__
    // In the browser the site serves the shipped page beside the game.
    return page;
#else
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::weakly_canonical(c.dir().parent_path() / page, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        engine::Log::Warning("content rewards.json: the privacy page " + page + " is not in the game's folder");
        return "";
    }
    return "file://" + file.string();
#endif
}

void BuildConsentService(engine::Engine& e, const Content& c) {
    hud::Builder b(e, c);
    auto& root = b.Root("GDPRManager");
    root.AddComponent<engine::Canvas>().sortingOrder = 90;
    auto& gdpr = root.AddComponent<GDPRManager>();
    gdpr.privacyPolicyUrl = PrivacyPage(c);
    kConsentFields.Read(c, gdpr);
    hud::BuildConsentWindow(b, root, gdpr);
}

void BuildRemoteConfig(engine::Engine& e, const Content& c) {
    auto& rc = e.CreateObject("MatchRemoteConfig").AddComponent<MatchRemoteConfig>();
    kRemoteConfigFields.Read(c, rc);
    if (rc.minQuestions > rc.maxQuestions) {
        // Every remote count would be refused.
        engine::Log::Warning(fmt::format("content rewards.json: 'remoteConfig/min' {} lies above 'remoteConfig/max' {}; "
                                         "using {}..{}", rc.minQuestions, rc.maxQuestions, rc.maxQuestions, rc.minQuestions));
        std::swap(rc.minQuestions, rc.maxQuestions);
    }
    // The designer's count per match is the default until a remote one comes.
    rc.m_defaultNbQuestions = c.Int("match", "countTurn", kQuestionCount);
}

void BuildAttribution(engine::Engine& e, const Content& c) {
    auto& a = e.CreateObject("AttributionManager").AddComponent<AttributionManager>();
    c.Hide("rewards", "attribution/secret");  // the secret's parts are never printed
    kAttributionFields.Read(c, a);
}

}  // namespace

void BuildRunServices(engine::Engine& e, const Content& c) {
    // Survivors of earlier scene loads stay; only a first load makes them.
    if (ServicesPump::instance) return;
    e.CreateObject("ServicesPump").AddComponent<ServicesPump>();
    BuildConsentService(e, c);
    BuildVideoService(e, c);
    BuildRemoteConfig(e, c);
    e.CreateObject("SocialManager").AddComponent<SocialManager>();
    BuildAttribution(e, c);
}
