// The league screen: header with the progress counter and the back control,
// the info block (the localisation's name and flag, the reward and its owned
// marker), the drag area over the globe, and the three views: play, won and
// lost (each with the chrono, the rewarded unlock and the free unlock).
#include "assembly/designer_fields.h"
#include "assembly/hud/hud_parts.h"
#include "assembly/hud/rewarded_controls.h"
#include "assembly/studio/studio_builder.h"
#include "director/match_director.h"
#include "world/controller_planete.h"
#include "world/league_panel.h"
#include "rewards/new_region_reward.h"
#include "world/world_script.h"

namespace hud {

namespace {

using GlobeFields = DesignerFields<ControllerPlanete>;
// The empty section name puts `speedRotation` at the top level of the league content, unlike the
// other tables here, which read from "hud". Its range is 0 to 10.
const GlobeFields kGlobeFields{"league", "", {{"speedRotation", &ControllerPlanete::speedRotation, {0.0, 10.0}}}};
using LeagueFields = DesignerFields<League_Panel>;
const LeagueFields kLeagueFields{"hud",
                                 "league",
                                 {
                                     {"rewardText", &League_Panel::rewardText},
                                     {"wonRewardText", &League_Panel::wonRewardText},
                                 }};

// Everything is a child of the band, so positions count from the band's centre at y = 830 and the
// whole header moves with it.
void Header(Builder& b, engine::GameObject& panel, League_Panel& lp) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& band = b.Box("LeagueBand", panel, glm::vec2(0.0f, 830.0f), glm::vec2(1080.0f, 260.0f), s.band).gameObject();
    b.Label("LeagueTitle", band, glm::vec2(-170.0f, 45.0f), glm::vec2(700.0f, 110.0f),
            c.String("hud", "league/title"), s.fontLabel + 20.0f, s.accent, true);
    lp.countUnlockRegion = b.Label("LeagueProgress", band, glm::vec2(0.0f, -60.0f), glm::vec2(600.0f, 80.0f), "00 / 00",
                                   s.fontLabel + 6.0f, s.textLight, true);
    b.Label("LeagueProgressCaption", band, glm::vec2(300.0f, -60.0f), glm::vec2(260.0f, 60.0f),
            c.String("hud", "league/progressCaption"), s.fontSmall, s.textLight, false);
    // The director is looked up when the button is pressed, not when it is built, so the panel can
    // be assembled before a director exists.
    b.Button("LeagueCloseButton", band, glm::vec2(-400.0f, -60.0f), glm::vec2(220.0f, 90.0f), s.neutral,
             c.String("hud", "league/backText"), s.fontSmall + 4.0f, [] {
                 if (MatchDirector::instance) MatchDirector::instance->DisplayLeague(false);
             });
}

void Info(Builder& b, engine::GameObject& panel, League_Panel& lp) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& info = b.Rect("LeagueInfo", panel, glm::vec2(0.0f, -200.0f), glm::vec2(1000.0f, 300.0f));
    auto& card = b.Pill("LeaguePlaceCard", info, glm::vec2(0.0f, 40.0f), glm::vec2(760.0f, 130.0f), s.card).gameObject();
    auto& flag = b.Box("LeagueFlag", card, glm::vec2(-290.0f, 0.0f), glm::vec2(136.0f, 102.0f), glm::vec4(1.0f));
    lp.localisationFlag = flag;
    lp.localisationName = b.Label("LeaguePlaceName", card, glm::vec2(70.0f, 0.0f), glm::vec2(560.0f, 110.0f), "",
                                  s.fontLabel + 6.0f, s.text, true);
    // Must come before the caption below, which is created with `lp.rewardText`; read later, the
    // designer's text would not be in the label.
    kLeagueFields.Read(c, lp);
    lp.rewardCaption = b.Label("LeagueRewardCaption", info, glm::vec2(0.0f, -70.0f), glm::vec2(900.0f, 60.0f),
                               lp.rewardText, s.fontSmall, s.textLight, true);
    auto& owned = b.Pill("LeagueOwned", info, glm::vec2(300.0f, -140.0f), glm::vec2(220.0f, 70.0f), s.accent).gameObject();
    b.Label("Text", owned, glm::vec2(0.0f), glm::vec2(200.0f, 60.0f), c.String("hud", "league/ownedText"),
            s.fontSmall, s.text, true);
    lp.possedObj = owned;
    // The card, the reward caption and the owned marker all hang under this one object, so the
    // panel can switch the block as a whole.
    lp.parentInfo = info;
}

// A won or lost view: its caption, the chrono and both unlock controls.
engine::GameObject& ResultView(Builder& b, engine::GameObject& panel, const std::string& name, const std::string& caption,
                               glm::vec4 color, WorldScript* world) {
    // Called once for the won view and once for the lost one. The button names carry the view's
    // name, so the two sets stay distinct, whereas captions and chrono share their names across
    // both views.
    const auto& c = b.content();
    const Style& s = b.style();
    auto& view = b.Rect(name, panel, glm::vec2(0.0f, -640.0f), glm::vec2(1000.0f, 520.0f));
    b.Label("Caption", view, glm::vec2(0.0f, 200.0f), glm::vec2(980.0f, 80.0f), caption, s.fontLabel + 4.0f, color, true);
    auto& chrono = b.Pill("ChronoPill", view, glm::vec2(0.0f, 90.0f), glm::vec2(520.0f, 110.0f), s.card).gameObject();
    auto& timer = b.Label("ChronoText", chrono, glm::vec2(0.0f), glm::vec2(500.0f, 100.0f), "00:00:00", s.fontButton,
                          s.text, true);
    b.Label("ChronoCaption", view, glm::vec2(0.0f, 10.0f), glm::vec2(980.0f, 50.0f),
            c.String("hud", "league/chronoText"), s.fontSmall - 4.0f, s.textLight, true);
    // `world` may be null. The view is still built then, but its controls do nothing when used.
    engine::Ref<WorldScript> worldRef(world);
    auto& video = b.Button(name + "VideoButton", view, glm::vec2(0.0f, -120.0f), glm::vec2(760.0f, 150.0f), s.accent,
                           c.String("hud", "league/videoText"), s.fontSmall + 4.0f, nullptr);
    // The callback reports whether the unlock was carried out: false without a world, true after
    // the call. Both this path and the free button end in the same `UnlockRegion(false)`.
    MakeRewarded<NewRegionReward>(c, video, kNewRegionReward).unlockRegion = [worldRef] {
        if (!worldRef) return false;
        worldRef->UnlockRegion(false);
        return true;
    };
    // Sits at exactly the same place and size as the video button, so only one of the two should
    // be active at a time. It starts hidden, leaving the video button as the one on view.
    auto& next = b.Button(name + "NextButton", view, glm::vec2(0.0f, -120.0f), glm::vec2(760.0f, 150.0f), s.play,
                          c.String("hud", "league/nextText"), s.fontLabel, [worldRef] {
                              if (worldRef) worldRef->UnlockRegion(false);
                          });
    next.gameObject().SetActive(false);
    // The three lists grow together, one entry per view, so the entries added by one call share an
    // index as long as nothing else adds to a single list. The won view is built first and
    // therefore comes before the lost one.
    if (world) {
        world->timerText.push_back(timer);
        world->ButtonReward.push_back(video.gameObject());
        world->ButtonRewardNoReward.push_back(next.gameObject());
    }
    view.SetActive(false);
    return view;
}

}  // namespace

// Build order is also drawing order: the drag area and the bottom band come before the header, the
// info block and the views, so those lie on top and their buttons are not covered. A new
// full-width element added at the end would cover them.
void BuildLeaguePanel(Builder& b, engine::GameObject& canvas, const Studio& studio, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& lp = MakePanel<League_Panel>(b, canvas, "LeaguePanel", UIPanelName::LEAGUE);
    auto& panel = lp.gameObject();
    hud.panels.emplace_back(lp);
    hud.leaguePanel = lp;
    // A null world is tolerated throughout: it is passed on as it is, and ResultView checks it
    // before use.
    WorldScript* world = studio.league.world.get();

    // Over the globe: drags turn it. Below the header, above the info block.
    auto& drag = b.Box("GlobeDragArea", panel, glm::vec2(0.0f, 300.0f), glm::vec2(1080.0f, 800.0f), glm::vec4(0.0f), true);
    // The top edge, 300 + 400 = 700, meets the bottom edge of the header band, 830 - 130 = 700, so
    // drags start right under the header.
    drag.inputArea = true;  // drawn by nothing, yet it takes the drags
    auto& control = drag.gameObject().AddComponent<ControllerPlanete>();
    control.planete = world;
    kGlobeFields.Read(c, control);

    // The lower part is the screen's own: the studio's podiums behind it
    // would make its texts hard to read.
    b.Box("LeagueBottomBand", panel, glm::vec2(0.0f, -660.0f), glm::vec2(1080.0f, 600.0f), s.band);
    Header(b, panel, lp);
    Info(b, panel, lp);
    // The anchor belongs to the studio's league set, not to this canvas; the panel only refers to
    // it.
    lp.rewardedTransform = studio.league.rewardAnchor;

    // Shares its position and size with the two result views, which are built hidden, so the play
    // view is the one active at first. All three span y from -900 to -380, inside the bottom
    // band's -960 to -360.
    auto& normal = b.Rect("LeaguePlayView", panel, glm::vec2(0.0f, -640.0f), glm::vec2(1000.0f, 520.0f));
    b.Button("LeaguePlayButton", normal, glm::vec2(0.0f, 40.0f), glm::vec2(640.0f, 190.0f), s.play,
             c.String("hud", "league/playText"), s.fontButton, [] {
                 if (MatchDirector::instance) MatchDirector::instance->StartGame();
             });
    lp.Normalbutton = normal;
    // Both views get the same world, so its lists end up holding the controls of both.
    lp.WinLastleague = ResultView(b, panel, "LeagueWonView", c.String("hud", "league/wonText"), s.accent,
                                  world);
    lp.LoseLastLeague = ResultView(b, panel, "LeagueLostView",
                                    c.String("hud", "league/lostText"), s.textLight,
                                    world);
}

}  // namespace hud
