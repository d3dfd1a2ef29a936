// The privacy-consent window: the question, accept, refuse and "learn more"
// (the privacy page in the system's browser). It belongs to the consent
// service's own canvas and survives scene reloads with it.
#include "assembly/hud/hud_parts.h"
#include "services/gdpr_manager.h"

namespace hud {

// The window only asks: each button calls into the manager and none of them closes the window.
// Hiding or showing it is left to whoever holds `UI_Consent_GO`.
void BuildConsentWindow(Builder& b, engine::GameObject& parent, GDPRManager& gdpr) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& window = b.Rect("ConsentWindow", parent, glm::vec2(0.0f), game::kReferenceResolution);
    b.Box("ConsentBackdrop", window, glm::vec2(0.0f), game::kReferenceResolution, s.dim, true);
    auto& card = b.Pill("ConsentCard", window, glm::vec2(0.0f), glm::vec2(900.0f, 900.0f), s.card).gameObject();
    b.Label("ConsentTitle", card, glm::vec2(0.0f, 340.0f), glm::vec2(820.0f, 120.0f),
            c.String("rewards", "consent/title"), s.fontHeading, s.cardOutline, true);
    b.Label("ConsentBody", card, glm::vec2(0.0f, 110.0f), glm::vec2(800.0f, 320.0f),
            c.String("rewards", "consent/body"),
            s.fontLabel, s.text);
    // The handlers outlive this call, so they hold a checked reference to the manager instead of
    // the `gdpr` parameter. A press without a live manager does nothing.
    engine::Ref<GDPRManager> ref(gdpr);
    // The controls are stacked tightly by centre: the body text ends at 110 - 160 = -50, which is
    // exactly the top of this button (-115 + 65). Making either one taller needs the rows below
    // moved too.
    b.Button("ConsentAcceptButton", card, glm::vec2(0.0f, -115.0f), glm::vec2(620.0f, 130.0f), s.play,
             c.String("rewards", "consent/acceptText"), s.fontLabel + 8.0f, [ref] {
                 if (ref) ref->SetConsent(true);
             });
    b.Button("ConsentRefuseButton", card, glm::vec2(0.0f, -250.0f), glm::vec2(620.0f, 110.0f), s.neutral,
             c.String("rewards", "consent/refuseText"), s.fontLabel, [ref] {
                 if (ref) ref->SetConsent(false);
             });
    b.Button("ConsentLearnMoreButton", card, glm::vec2(0.0f, -365.0f), glm::vec2(420.0f, 80.0f), s.band,
             c.String("rewards", "consent/learnMoreText"), s.fontSmall, [ref] {
                 if (ref) ref->LearnMore();
             });
    // The root is handed over, so one switch covers backdrop, card and buttons alike.
    gdpr.UI_Consent_GO = window;
    window.SetActive(false);
}

}  // namespace hud
