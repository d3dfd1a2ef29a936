/*
 * Holds the one set of platform services that the program shares. Install fills the gaps in a
 * given set with defaults and puts it in place; Get installs the desktop set if nothing has been
 * installed yet. Update passes the frame on to the services that deliver answers over time.
 */
#include "platform/services/services.h"

#include <optional>

namespace engine {
namespace {

// A static inside the function is created at first use, so it does not depend on the order in
// which other globals start. It stays empty until the first Install.
std::optional<Services>& Installed() {
    static std::optional<Services> services;
    return services;
}

// Leaves a service the caller supplied alone, so a set may replace just one of them.
template <typename Concrete, typename Interface>
void FillIfEmpty(std::unique_ptr<Interface>& slot) {
    if (!slot) slot = std::make_unique<Concrete>();
}

}  // namespace

Services& Services::Get() {
    if (!Installed()) UseDesktop();
    return *Installed();
}

void Services::Install(Services services) {
    FillIfEmpty<DesktopHaptics>(services.haptics);
    FillIfEmpty<OfflineAdMediation>(services.adMediation);
    FillIfEmpty<FileAnalytics>(services.analytics);
    FillIfEmpty<DesktopAttribution>(services.attribution);
    FillIfEmpty<DesktopSocial>(services.social);
    FillIfEmpty<OfflineWebClient>(services.web);
    FillIfEmpty<DesktopBrowser>(services.browser);
    FillIfEmpty<UnavailableScreenCapture>(services.screenCapture);
    FillIfEmpty<SilentSound>(services.sound);
    // The previous services are destroyed here, so pointers to them must not be used afterwards.
    Installed() = std::move(services);
}

void Services::Update(float unscaledDelta) {
    Services& s = Get();
    s.adMediation->Update(unscaledDelta);
    s.web->Poll();
}

void Services::UseDesktop() { Install(Services{}); }

RecordingServices Services::UseRecordingDoubles() {
    auto haptics = std::make_unique<RecordingHaptics>();
    auto adMediation = std::make_unique<RecordingAdMediation>();
    auto analytics = std::make_unique<RecordingAnalytics>();
    auto attribution = std::make_unique<RecordingAttribution>();
    auto social = std::make_unique<RecordingSocial>();
    auto web = std::make_unique<RecordingWebClient>();
    auto browser = std::make_unique<RecordingBrowser>();
    auto screenCapture = std::make_unique<RecordingScreenCapture>();
    auto sound = std::make_unique<RecordingSound>();
    // The plain pointers are taken before the moves below empty the owners. Moving a unique_ptr
    // leaves its object where it is, so they stay valid until another Install replaces the set.
    const RecordingServices doubles{haptics.get(), adMediation.get(), analytics.get(), attribution.get(),
                                    social.get(),  web.get(),         browser.get(),   screenCapture.get(), sound.get()};
    Services services;
    services.haptics = std::move(haptics);
    services.adMediation = std::move(adMediation);
    services.analytics = std::move(analytics);
    services.attribution = std::move(attribution);
    services.social = std::move(social);
    services.web = std::move(web);
    services.browser = std::move(browser);
    services.screenCapture = std::move(screenCapture);
    services.sound = std::move(sound);
    Install(std::move(services));
    return doubles;
}

}  // namespace engine
