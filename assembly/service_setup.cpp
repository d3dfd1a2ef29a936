/*
 * Chooses and configures the services a run uses for ads, web requests and opening pages. The
 * build's platform picks the web client and browser classes behind two aliases, so the code below
 * them is the same for both. InstallGameServices has the two settings functions turn rewards.json,
 * the run's choices and the seed into plain settings, builds the services from them and installs
 * the set in one go.
 */
#include "assembly/service_setup.h"

#include "assembly/designer_fields.h"
#include "assembly/game_identity.h"

#include <optional>
#include <string_view>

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
// The desktop ad network's pace (rewards.json "ads"); its mode and consent
// answer are names, read on their own.
const DesignerFields<engine::AdNetworkSettings> kAdNetworkFields{
    "rewards",
    "ads",
    {
        {"videoLength", &engine::AdNetworkSettings::videoLength, {1, 120}},
        {"closeDelay", &engine::AdNetworkSettings::closeDelay, {0, 120}},
        {"loadLatency", &engine::AdNetworkSettings::loadLatency, {0, 60}},
        {"startLatency", &engine::AdNetworkSettings::startLatency, {0, 60}},
        {"fillRate", &engine::AdNetworkSettings::fillRate, {0, 100}},
        {"slowFactor", &engine::AdNetworkSettings::slowFactor, {1, 100}},
    }};

// Matches the exact spelling, case included. Anything else gives no value, which lets Named tell
// an unknown name from a real answer.
std::optional<engine::ConsentApplies> ParseConsent(std::string_view text) {
    if (text == "applies") return engine::ConsentApplies::Applies;
    if (text == "does-not-apply") return engine::ConsentApplies::DoesNotApply;
    if (text == "undetermined") return engine::ConsentApplies::Undetermined;
    return std::nullopt;
}

// One of a set of names (rewards.json "ads/<key>", or the command line's
// choice): an unknown one is reported and the shipped one is used.
template <class T>
T Named(const std::string& text, const std::string& key, const char* choices,
        std::optional<T> (*parse)(std::string_view)) {
    // An unknown name goes to the shipped value even when it came from the command line; the
    // designer's own entry is not tried in between.
    if (auto v = parse(text)) return *v;
    const engine::Json* shipped = Content::ShippedValue("rewards", "ads/" + key);
    const std::string fallback = shipped && shipped->is_string() ? shipped->get<std::string>() : "";
    engine::Log::Warning(fmt::format("content rewards.json: 'ads/{}' is \"{}\"; use {}; using \"{}\"", key, text,
                                     choices, fallback));
    // If the shipped name is absent or does not parse either, the result is the type's zero value,
    // so the caller gets a value in every case.
    return parse(fallback).value_or(T{});
}
}  // namespace

engine::AdNetworkSettings AdNetworkSettingsFrom(const Content& c, const ServiceChoices& o, uint64_t seed) {
    engine::AdNetworkSettings s;
    kAdNetworkFields.Read(c, s);
    // A choice given for the run wins, and the designer's key is then not read at all. The same
    // holds for the consent answer.
    s.mode = Named(o.ads.empty() ? c.String("rewards", "ads/mode") : o.ads, "mode",
                   "\"fill\", \"no-fill\", \"fail-load\", \"fail-display\" or \"slow\"", &engine::ParseAdsMode);
    s.consent = Named(o.consent.empty() ? c.String("rewards", "ads/consent") : o.consent, "consent",
                      "\"applies\", \"does-not-apply\" or \"undetermined\"", &ParseConsent);
    // Gives the ad network a seed that differs from the run's own but follows from it, so the same
    // run seed repeats the same ads. Two different run seeds stay different after the XOR.
    s.seed = seed ^ 0xad5eedULL;
    return s;
}

engine::WebClientSettings WebClientSettingsFrom(const Content& c) {
    engine::WebClientSettings web;
    web.userAgent = game::kProductName;
    // The file holds seconds and the client takes whole milliseconds: 2.5 becomes 2500.
    web.timeoutMs = static_cast<long>(c.Float("rewards", "web/timeout", {0.5, 120}) * 1000.0f);
    // The lower bound of 1 is applied before the cast, since a negative number turned into a size
    // would become a huge limit.
    web.maxResponseBytes = static_cast<std::size_t>(std::max(1, c.Int("rewards", "web/maxResponseBytes", {1024, 16777216})));
    // The list is optional: with no array the settings keep their initial hosts, and entries that
    // are not strings are skipped.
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
    // Ownership of the whole set passes on here, so a further service has to be put in its slot
    // before this call.
    engine::Services::Install(std::move(services));
}
