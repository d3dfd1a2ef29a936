#pragma once
// GDPRManager: the player's answer to the privacy-consent question that
// governs ad personalisation. It shows the consent window when asked, stores
// the answer ("Key_ConsentUserResponse") and announces it to listeners
// (the rewarded-video service passes it on to the ad network). It lives for
// the whole run; a second copy made by a scene reload destroys itself.
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/static_event.h"

enum class GDPRConsentUserResponse { UNKNOWN = 0, CONSENT_GIVEN = 1, CONSENT_DENIED = 2 };
enum class GDPRConsentNeed { UNKNOWN = 0, NEEDED = 1, NOT_NEEDED = 2 };

// What the geolocation service answers about the caller's public address.
struct GeoLocaleData {
    std::string status, country, city, countryCode, region, regionName, zip, lat, lon, timezone, isp, org, query;
};

// GDPRManager's static consent event: listeners outlive scene reloads.
using GDPRConsentEvent = engine::StaticEvent<bool>;

class GDPRManager : public engine::Behaviour<GDPRManager> {
public:
    using ConsentStateReady = std::function<void(bool consentState)>;
    using ConsentEvent = GDPRConsentEvent;

    static constexpr const char* Key_ConsentUserResponse = "Key_ConsentUserResponse";
    inline static engine::Ref<GDPRManager> Instance;
    inline static ConsentEvent OnConsentStateReady;
    static const std::vector<std::string> EU_CountryCodes;

    engine::Ref<engine::GameObject> UI_Consent_GO;  // designer: the consent window
    bool GiveConsentIfLocaleUnknown = true;
    GDPRConsentNeed ConsentNeed = GDPRConsentNeed::UNKNOWN;
    GDPRConsentUserResponse UserConsentResponse = GDPRConsentUserResponse::UNKNOWN;
    std::string privacyPolicyUrl;   // setting: the page "learn more" opens
    std::string geolocationUrl;     // setting: empty runs no country check
    bool checkCountryAtStart = true;  // run the country check when created (if an address is set)

    void Awake() override;

    bool HasConsent();
    bool ConsentAsked();
    void AskConsent();
    void SetConsent(bool consentGiven);
    void LearnMore();
    void DisplayUI(bool state);
    bool IsWindowShown() const;
    static bool CountryNeedsGDPRConsent(const std::string& countryCode);
    void CheckForGDPRConsentNeed();
    // The geolocation service's answer: a JSON object whose members are read
    // as text (strings as they are, other values as JSON, missing or null as
    // empty). False with the reason when it is not one.
    static bool ParseGeoAnswer(const std::string& body, GeoLocaleData& out, std::string& error);
    // The country check's answer (public for the web client's callback).
    void OnGeoAnswer(bool ok, const std::string& body);

private:
    int ReadStored();
};
