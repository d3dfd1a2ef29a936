#pragma once
// The outside services of a game run: the desktop's own ad network (set up
// from content/rewards.json and --ads / --consent), the libcurl web client and
// the SDL browser; the rest stay the desktop defaults.
#include <cstdint>

#include <string>

#include "assembly/content.h"
#include "platform/services/curl_web_client.h"
#include "platform/services/desktop_ad_network.h"

// The run's choices over the designer's: ads and consent empty mean
// content/rewards.json (the --ads and --consent options).
struct ServiceChoices {
    std::string ads;
    std::string consent;
};

engine::AdNetworkSettings AdNetworkSettingsFrom(const Content& content, const ServiceChoices& choices, uint64_t seed);
engine::WebClientSettings WebClientSettingsFrom(const Content& content);
void InstallGameServices(const Content& content, const ServiceChoices& choices, uint64_t seed);
