// The geolocation service's answer, read by the privacy-consent check: any
// bytes are read or refused with a reason (the answer left as it was); a read
// answer holds each member as its text, and the country code alone decides
// whether consent is asked (the EU's codes in either form, nothing else).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "services/gdpr_manager.h"

namespace {
std::string Expected(const nlohmann::json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    GeoLocaleData geo;
    geo.countryCode = "kept";
    std::string error;
    if (!GDPRManager::ParseGeoAnswer(body, geo, error)) {
        if (error.empty() || geo.countryCode != "kept") std::abort();
        return 0;
    }
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (!doc.is_object()) std::abort();
    const std::pair<const char*, const std::string*> members[] = {
        {"status", &geo.status},       {"country", &geo.country},     {"city", &geo.city},
        {"countryCode", &geo.countryCode}, {"region", &geo.region},   {"regionName", &geo.regionName},
        {"zip", &geo.zip},             {"lat", &geo.lat},             {"lon", &geo.lon},
        {"timezone", &geo.timezone},   {"isp", &geo.isp},             {"org", &geo.org},
        {"query", &geo.query}};
    for (const auto& [key, value] : members)
        if (*value != Expected(doc, key)) std::abort();
    const auto& eu = GDPRManager::EU_CountryCodes;
    const std::string& code = geo.countryCode;
    const bool listed = std::find(eu.begin(), eu.end(), code) != eu.end() || code == "GR" || code == "GB";
    if (GDPRManager::CountryNeedsGDPRConsent(code) != listed) std::abort();
    return 0;
}
