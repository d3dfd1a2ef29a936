/*
 * Finds out whether the player must be asked for privacy consent, and keeps the answer. The stored
 * preference is what counts: 1 is given, 2 is denied and 0, the default, is unanswered.
 * CheckForGDPRConsentNeed reports a stored answer to the listeners at once; without one it asks a
 * web service for the country, and OnGeoAnswer then opens the window or, for a country off the
 * list, stores consent. The window's answer arrives through SetConsent, which stores it and tells
 * the listeners. Queries go back to the store through ReadStored, which also refreshes
 * UserConsentResponse.
 */
#include "services/gdpr_manager.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/services/services.h"

// The EU's own abbreviations, as the consent rules list them ("EL" Greece,
// "UK" the United Kingdom).
const std::vector<std::string> GDPRManager::EU_CountryCodes = {
    "BE", "BG", "CZ", "DK", "DE", "EE", "IE", "EL", "ES", "FR", "HR", "IT", "CY", "LV",
    "LT", "LU", "HU", "MT", "NL", "AT", "PL", "PT", "RO", "SI", "SK", "FI", "SE", "UK"};

void GDPRManager::Awake() {
    // The first manager outlives scene loads, so a copy brought in by a reloaded scene removes
    // itself and returns before it can replace Instance or start a second check.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    // The window is hidden before the check, which may lead to it being shown.
    DisplayUI(false);
    if (checkCountryAtStart && !geolocationUrl.empty()) CheckForGDPRConsentNeed();
}

int GDPRManager::ReadStored() {
    const int v = engine::PlayerPrefs::GetInt(Key_ConsentUserResponse, 0);
    // The field takes only the two real answers and is UNKNOWN for any other number, while the
    // caller gets the raw value.
    UserConsentResponse = (v == 1 || v == 2) ? static_cast<GDPRConsentUserResponse>(v) : GDPRConsentUserResponse::UNKNOWN;
    return v;
}

bool GDPRManager::HasConsent() {
    const int v = ReadStored();
    if (v == 1) return true;
    if (v == 2) return false;
    // Without an answer the setting decides, so a true result does not prove that the player
    // agreed; ConsentAsked tells the cases apart.
    return GiveConsentIfLocaleUnknown;
}

bool GDPRManager::ConsentAsked() {
    const int v = ReadStored();
    return v == 1 || v == 2;
}

// The stored answer stays in force while the window is up, until SetConsent replaces it.
void GDPRManager::AskConsent() { DisplayUI(true); }

void GDPRManager::DisplayUI(bool state) {
    if (UI_Consent_GO) UI_Consent_GO->SetActive(state);
}

bool GDPRManager::IsWindowShown() const { return UI_Consent_GO && UI_Consent_GO->activeSelf(); }

void GDPRManager::SetConsent(bool consentGiven) {
    DisplayUI(false);
    UserConsentResponse = consentGiven ? GDPRConsentUserResponse::CONSENT_GIVEN : GDPRConsentUserResponse::CONSENT_DENIED;
    // The store must be written before the listeners are called, because HasConsent reads it back
    // and would otherwise pass on the previous answer.
    engine::PlayerPrefs::SetInt(Key_ConsentUserResponse, consentGiven ? 1 : 2);
    if (OnConsentStateReady.HasListeners()) OnConsentStateReady.Invoke(HasConsent());
}

void GDPRManager::LearnMore() {
    if (privacyPolicyUrl.empty()) {
        engine::Log::Error("No privacy policy page set");
        return;
    }
    engine::Services::Get().browser->OpenUrl(privacyPolicyUrl);
}

// The geolocation service answers ISO 3166 codes ("GR", "GB"), which the list
// writes the EU's way ("EL", "UK"): both forms are accepted.
bool GDPRManager::CountryNeedsGDPRConsent(const std::string& countryCode) {
    // The comparison is exact, so codes must come in capitals: "FR" is found and "fr" is not.
    auto listed = [](const std::string& code) {
        return std::find(EU_CountryCodes.begin(), EU_CountryCodes.end(), code) != EU_CountryCodes.end();
    };
    if (listed(countryCode)) return true;
    if (countryCode == "GR") return listed("EL");
    if (countryCode == "GB") return listed("UK");
    return false;
}

void GDPRManager::CheckForGDPRConsentNeed() {
    if (ReadStored() != 0) {
        if (OnConsentStateReady.HasListeners()) OnConsentStateReady.Invoke(HasConsent());
        return;
    }
    if (geolocationUrl.empty()) return;
    // The answer may come after this object is destroyed; the callback checks the reference
    // instead of using a bare pointer.
    engine::Ref<GDPRManager> self(this);
    engine::Services::Get().web->Get(geolocationUrl, [self](bool ok, std::string body) {
        if (self) self->OnGeoAnswer(ok, body);
    });
}

// Parser exceptions end here: the caller gets false and a message, and out is left untouched
// because it is assigned only once every field has been read.
bool GDPRManager::ParseGeoAnswer(const std::string& body, GeoLocaleData& out, std::string& error) {
    try {
        const engine::Json j = engine::Json::parse(body);
        if (!j.is_object()) throw std::runtime_error("the answer is not a JSON object");
        // A missing or null field becomes an empty string, and a value that is not a string
        // becomes its JSON text, so a numeric latitude of 48.5 is kept as "48.5".
        auto field = [&j](const char* key) {
            auto it = j.find(key);
            if (it == j.end() || it->is_null()) return std::string();
            return it->is_string() ? it->get<std::string>() : it->dump();
        };
        // The values are matched by position, so this order must follow the order of the members
        // in GeoLocaleData.
        out = {field("status"), field("country"), field("city"),     field("countryCode"), field("region"),
               field("regionName"), field("zip"), field("lat"),      field("lon"),         field("timezone"),
               field("isp"),      field("org"),   field("query")};
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

namespace {
// Two capital letters: what a lookup that found the country answers.
bool IsCountryCode(const std::string& code) {
    // The size test also rejects an empty code, for which all_of alone would return true.
    return code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}
}  // namespace

// The answer holds the player's address and position: it goes to the log
// file only, never to the console, and escaped like all outside text.
void GDPRManager::OnGeoAnswer(bool ok, const std::string& body) {
    if (!ok) {
        engine::Log::Error("Geolocation failed: " + engine::Log::Escape(body));
        return;
    }
    engine::Log::Private(engine::LogLevel::Info, engine::Log::Escape(body));
    // Both fields are reset before parsing, so an unusable answer leaves "not needed" and
    // "unknown" rather than values from an earlier lookup. A failed request returns above and
    // changes neither.
    ConsentNeed = GDPRConsentNeed::NOT_NEEDED;
    UserConsentResponse = GDPRConsentUserResponse::UNKNOWN;
    engine::Log::Private(engine::LogLevel::Debug, "Received : " + engine::Log::Escape(body));
    GeoLocaleData data;
    std::string error;
    if (!ParseGeoAnswer(body, data, error)) {
        // The parser's message quotes the answer: to the file only.
        engine::Log::Private(engine::LogLevel::Error, "Could not get geo data: " + engine::Log::Escape(error));
        return;
    }
    // A failed lookup ({"status":"fail"}, no code) is no answer: nothing is
    // stored, and the next start asks again.
    if ((!data.status.empty() && data.status != "success") || !IsCountryCode(data.countryCode)) {
        engine::Log::Error("Could not get geo data: the lookup gave no country code (status \"" +
                           engine::Log::Escape(data.status) + "\"); asking again at the next start");
        return;
    }
    engine::Log::Debug("CC = " + data.countryCode);
    if (CountryNeedsGDPRConsent(data.countryCode)) {
        ConsentNeed = GDPRConsentNeed::NEEDED;
        // Denied is set in memory only. Nothing is stored until the player answers, so leaving the
        // game with the window open means the next check looks the country up again.
        UserConsentResponse = GDPRConsentUserResponse::CONSENT_DENIED;
        engine::Log::Debug("NEED CONSENT. SHOW WINDOW");
        DisplayUI(true);
    } else {
        ConsentNeed = GDPRConsentNeed::NOT_NEEDED;
        UserConsentResponse = GDPRConsentUserResponse::CONSENT_GIVEN;
        // Stored as the same 1 as a player's yes, so later checks skip the lookup and ConsentAsked
        // returns true.
        engine::PlayerPrefs::SetInt(Key_ConsentUserResponse, 1);
    }
}
