// The rewarded video's screen: a full-screen trailer of the game drawn over
// everything (the video service's own canvas), with its countdown, progress
// and the close control that appears after the network's close delay.
#include "assembly/designer_fields.h"
#include "assembly/hud/hud_parts.h"
#include "rewards/rewarded_video_screen.h"

namespace hud {

namespace {
using VideoFields = DesignerFields<RewardedVideoScreen>;
// The keys lie under "video" in rewards.json, so the first row is read from video/rewardText. A
// new caption needs a member of the screen and a row here.
const VideoFields kVideoFields{"rewards",
                               "video",
                               {
                                   {"rewardText", &RewardedVideoScreen::rewardText},
                                   {"doneText", &RewardedVideoScreen::doneText},
                                   {"closeText", &RewardedVideoScreen::closeText},
                                   {"closeEarlyText", &RewardedVideoScreen::closeEarlyText},
                               }};

// Reads the shipped content instead of the designer's, so the result can stand in for whatever a
// designer's trailer leaves out. What the shipped entry itself lacks keeps the Trailer struct's
// default, and a missing or non-object entry returns nothing but defaults.
RewardedVideoScreen::Trailer ShippedTrailer() {
    RewardedVideoScreen::Trailer t;
    const engine::Json* v = Content::ShippedValue("rewards", "video/trailers/0");
    if (!v || !v->is_object()) return t;
    // Writes to out only when the key leads to a string; a number or a missing key leaves the
    // default in place.
    auto text = [v](const char* key, std::string& out) {
        if (const engine::Json* s = Content::Walk(*v, key); s && s->is_string()) out = s->get<std::string>();
    };
    auto colour = [v](const char* key, glm::vec4& out) {
        if (const engine::Json* s = Content::Walk(*v, key)) Content::ParseColor(*s, out);
    };
    text("title", t.title);
    text("subtitle", t.subtitle);
    colour("background", t.background);
    colour("accent", t.accent);
    return t;
}

// Returns at least one trailer in every case, which BuildVideoScreen relies on when it takes
// front() for the backdrop's colour.
std::vector<RewardedVideoScreen::Trailer> Trailers(const Content& c) {
    // A trailer's missing value takes the first shipped trailer's (no
    // subtitle though): the shipped one at the same place is another trailer.
    const RewardedVideoScreen::Trailer first = ShippedTrailer();
    std::vector<RewardedVideoScreen::Trailer> out;
    const int n = c.ListSize("rewards", "video/trailers");
    for (int i = 0; i < n; ++i) {
        const std::string at = "video/trailers/" + std::to_string(i) + "/";
        RewardedVideoScreen::Trailer t;
        t.title = c.String("rewards", at + "title", first.title);
        t.subtitle = c.String("rewards", at + "subtitle", "");
        t.background = c.Color("rewards", at + "background", first.background);
        t.accent = c.Color("rewards", at + "accent", first.accent);
        out.push_back(t);
    }
    // Without a trailer of the designer's, the first shipped one plays.
    if (out.empty()) out.push_back(first);
    return out;
}
}  // namespace

// Stores the parts in the screen's members as they are built. The sponsor pill, its text and the
// progress track stay local, so the screen holds no reference to them.
void BuildVideoScreen(Builder& b, engine::GameObject& parent, RewardedVideoScreen& screen) {
    const auto& c = b.content();
    const Style& s = b.style();
    // Trailers and captions come before the objects, since the backdrop takes its colour from the
    // first trailer and the close button its caption from closeEarlyText.
    screen.trailers = Trailers(c);
    kVideoFields.Read(c, screen);

    auto& root = b.Rect("RewardedVideo", parent, glm::vec2(0.0f), game::kReferenceResolution);
    screen.root = root;
    // The backdrop takes every press, so nothing under the video is pressed.
    screen.background = b.Box("VideoBackground", root, glm::vec2(0.0f), game::kReferenceResolution,
                              screen.trailers.front().background, true);
    for (int i = 0; i < 6; ++i)
        screen.stripes.emplace_back(
            b.Box("VideoStripe" + std::to_string(i), root, glm::vec2(0.0f), glm::vec2(48.0f, 600.0f), s.accent));
    // The order base, body, buzzer fixes the indices 0, 1 and 2 in podium.
    screen.podium.emplace_back(b.Box("VideoPodiumBase", root, glm::vec2(0.0f), glm::vec2(420.0f, 80.0f), s.card));
    screen.podium.emplace_back(b.Box("VideoPodiumBody", root, glm::vec2(0.0f), glm::vec2(320.0f, 240.0f), s.accent));
    screen.podium.emplace_back(b.Box("VideoPodiumBuzzer", root, glm::vec2(0.0f), glm::vec2(140.0f, 60.0f), s.danger));
    screen.title = b.Label("VideoTitle", root, glm::vec2(0.0f, 520.0f), glm::vec2(1000.0f, 160.0f), "", s.fontTitle,
                           s.textLight, true);
    screen.subtitle = b.Label("VideoSubtitle", root, glm::vec2(0.0f, 360.0f), glm::vec2(940.0f, 160.0f), "",
                              s.fontLabel, s.textLight, true);
    b.Pill("VideoSponsor", root, glm::vec2(-330.0f, 880.0f), glm::vec2(380.0f, 80.0f), s.band);
    b.Label("VideoSponsorText", root, glm::vec2(-330.0f, 880.0f), glm::vec2(360.0f, 80.0f),
            c.String("rewards", "video/sponsorText"), s.fontSmall, s.textLight, true);
    // The ring covers x from -385 to -275 and the countdown's rectangle -240 to 400, so they sit
    // side by side with 35 units between them.
    auto& ring = b.Box("VideoRing", root, glm::vec2(-330.0f, -700.0f), glm::vec2(110.0f, 110.0f), s.accent);
    ring.fillMethod = engine::Image::FillMethod::Radial360;
    screen.ring = ring;
    screen.countdown = b.Label("VideoCountdown", root, glm::vec2(80.0f, -700.0f), glm::vec2(640.0f, 110.0f), "",
                               s.fontLabel + 8.0f, s.textLight, true);
    b.Box("VideoProgressTrack", root, glm::vec2(0.0f, -880.0f), glm::vec2(1000.0f, 24.0f), s.shadow);
    auto& bar = b.Box("VideoProgress", root, glm::vec2(0.0f, -880.0f), glm::vec2(1000.0f, 24.0f), s.accent);
    bar.fillMethod = engine::Image::FillMethod::Horizontal;
    screen.progress = bar;
    // The listener holds a Ref and tests it, so a press after the screen is gone does nothing
    // instead of reaching a dead object.
    engine::Ref<RewardedVideoScreen> ref(screen);
    auto& close = b.Button("VideoCloseButton", root, glm::vec2(250.0f, 880.0f), glm::vec2(500.0f, 100.0f), s.neutral,
                           screen.closeEarlyText, s.fontSmall, [ref] {
                               if (ref) ref->Close();
                           });
    // The object is stored so that the whole control, rim and caption included, can be switched at
    // once.
    screen.closeButton = close.gameObject();
    screen.closeCaption = Builder::Caption(close.gameObject());
    // Hidden on its own, so that showing root later does not bring up the close control with it.
    close.gameObject().SetActive(false);
    // Root is hidden and not the parent: BuildVideoService puts the RewardedVideoScreen component
    // on the parent, which so stays active while the picture is off.
    root.SetActive(false);
}

}  // namespace hud
