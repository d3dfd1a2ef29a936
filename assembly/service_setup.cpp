#include "assembly/service_setup.h"

#include "assembly/game_identity.h"

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/services/services.h"
#ifdef __EMSCRIPTEN__
// The browser: requests through its fetch, pages in a new tab.
#include "platform/web/fetch_web_client.h"
#include "platform/web/web_services.h"
using GameWebClient = engine::web::FetchWebClient;
using GameBrowser = engine::web::TabBrowser;
#else
#include "platform/desktop/sdl_browser.h"
#include "platform/services/curl_web_client.h"
using GameWebClient = engine::CurlWebClient;
using GameBrowser = engine::desktop::SdlBrowser;
#endif

namespace {
engine::ConsentApplies ParseConsent(const std::string& text) {
    if (text == "applies") return engine::ConsentApplies::Applies;
    if (text == "undetermined") return engine::ConsentApplies::Undetermined;
    if (text != "does-not-apply")
        engine::Log::Warning(fmt::format("content rewards.json: 'ads/consent' is \"{}\"; use \"applies\", "
                                         "\"does-not-apply\" or \"undetermined\"",
                                         text));
    return engine::ConsentApplies::DoesNotApply;
}
}  // namespace

engine::AdNetworkSettings AdNetworkSettingsFrom(const Content& c, const ServiceChoices& o, uint64_t seed) {
    engine::AdNetworkSettings s;
    s.videoLength = c.Float("rewards", "ads/videoLength", s.videoLength, {1, 120});
    s.closeDelay = c.Float("rewards", "ads/closeDelay", s.closeDelay, {0, 120});
    s.loadLatency = c.Float("rewards", "ads/loadLatency", s.loadLatency, {0, 60});
    s.startLatency = c.Float("rewards", "ads/startLatency", s.startLatency, {0, 60});
    s.fillRate = c.Int("rewards", "ads/fillRate", s.fillRate, {0, 100});
    s.slowFactor = c.Float("rewards", "ads/slowFactor", s.slowFactor, {1, 100});
    const std::string mode = o.ads.empty() ? c.String("rewards", "ads/mode") : o.ads;
    if (auto m = engine::ParseAdsMode(mode))
        s.mode = *m;
    else
        engine::Log::Warning(fmt::format("content rewards.json: 'ads/mode' is \"{}\"; using \"fill\"", mode));
    s.consent = ParseConsent(o.consent.empty() ? c.String("rewards", "ads/consent") : o.consent);
    s.seed = seed ^ 0xad5eedULL;
    return s;
}

engine::WebClientSettings WebClientSettingsFrom(const Content& c) {
    engine::WebClientSettings web;
    web.userAgent = game::kProductName;
    web.timeoutMs = static_cast<long>(c.Float("rewards", "web/timeout", {0.5, 120}) * 1000.0f);
    web.maxResponseBytes = static_cast<std::size_t>(std::max(1, c.Int("rewards", "web/maxResponseBytes", {1024, 16777216})));
    if (const engine::Json* hosts = c.Find("rewards", "web/redirectHosts"); hosts && hosts->is_array())
        for (const auto& host : *hosts)
            if (host.is_string()) web.redirectHosts.push_back(host.get<std::string>());
    return web;
}

void InstallGameServices(const Content& c, const ServiceChoices& o, uint64_t seed) {
    engine::Services services;
    services.adMediation = std::make_unique<engine::DesktopAdNetwork>(AdNetworkSettingsFrom(c, o, seed));
    services.web = std::make_unique<GameWebClient>(WebClientSettingsFrom(c));
    services.browser = std::make_unique<GameBrowser>();
    engine::Services::Install(std::move(services));
}
