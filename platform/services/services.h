#pragma once

#include <memory>

#include "platform/services/ad_mediation.h"
#include "platform/services/analytics.h"
#include "platform/services/attribution.h"
#include "platform/services/haptics.h"
#include "platform/services/screen_capture.h"
#include "platform/services/social.h"
#include "platform/services/sound.h"
#include "platform/services/web.h"

namespace engine {

// Non-owning pointers to the doubles installed by UseRecordingDoubles; they
// stay valid until the next Install, UseDesktop or UseRecordingDoubles.
struct RecordingServices {
    RecordingHaptics* haptics;
    RecordingAdMediation* adMediation;
    RecordingAnalytics* analytics;
    RecordingAttribution* attribution;
    RecordingSocial* social;
    RecordingWebClient* web;
    RecordingBrowser* browser;
    RecordingScreenCapture* screenCapture;
    RecordingSound* sound;
};

// The outside services the game talks to, one of each, reached through
// Services::Get(). Game code fetches them at the point of use rather than
// keeping pointers, because installing a new set destroys the old one.
struct Services {
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<AdMediation> adMediation;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<Attribution> attribution;
    std::unique_ptr<Social> social;
    std::unique_ptr<WebClient> web;
    std::unique_ptr<Browser> browser;
    std::unique_ptr<ScreenCapture> screenCapture;
    std::unique_ptr<Sound> sound;

    // The installed set; the desktop set until something else is installed.
    // Every member is always present.
    static Services& Get();
    // Replaces the installed set; members left empty get the desktop service.
    static void Install(Services services);
    // Desktop haptics (logged), analytics to a file in the data folder, no ad
    // network, attribution and social that only log, no network access, the
    // desktop browser, and no screen capture or sound until the window exists.
    static void UseDesktop();
    // Installs a recording double for every service and returns them.
    static RecordingServices UseRecordingDoubles();
    // Once per frame on the main thread: the ad network's due notifications
    // and the web answers that arrived.
    static void Update(float unscaledDelta);
};

}  // namespace engine
