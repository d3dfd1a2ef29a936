// The end-of-match panels: success (collect the coins, or the league reward)
// and game over (the amount and the restart control popping in late). The
// results board above them is hud_board.cpp.
#include "assembly/designer_fields.h"
#include "assembly/game_identity.h"
#include "assembly/hud/hud_parts.h"
#include "director/match_director.h"
#include "match/game_over_panel.h"
#include "match/success_panel.h"

namespace hud {

namespace {

using SuccessFields = DesignerFields<Success_Panel>;
// Ties amountMiniSuccess on the panel to the "success" section of the "hud" content;
// BuildSuccessPanel applies it with Read before it builds the views.
const SuccessFields kSuccessFields{"hud", "success", {{"amountMiniSuccess", &Success_Panel::amountMiniSuccess}}};

// A plain function without captures, so both game-over buttons can take it directly as their press
// handler. The director is looked up at the press, not at build time, and with no director the
// press does nothing.
void RestartGame() {
    if (MatchDirector::instance) MatchDirector::instance->RestartGame();
}

// Both end panels take the height from `results/bannerY`, so their banners line up. The label is
// 40 units narrower and 10 lower than the pill, which leaves 20 free at each side and 5 above and
// below.
void Banner(Builder& b, engine::GameObject& panel, const std::string& name, const std::string& text, glm::vec4 color) {
    const Style& s = b.style();
    const float y = b.content().Float("hud", "results/bannerY");
    auto& banner = b.Pill(name, panel, glm::vec2(0.0f, y), glm::vec2(900.0f, 160.0f), color).gameObject();
    b.Label("Text", banner, glm::vec2(0.0f), glm::vec2(860.0f, 150.0f), text, s.fontHeading, s.textLight, true);
}

// Success and game over read these same keys, so one change moves the amounts or the main buttons
// of both panels together. ButtonPos is also the point from which the triple offer is placed.
glm::vec2 AmountPos(const Content& c) { return c.Vec2("hud", "results/amountPosition"); }
glm::vec2 ButtonPos(const Content& c) { return c.Vec2("hud", "results/buttonPosition"); }
glm::vec2 ButtonSize(const Content& c) { return c.Vec2("hud", "results/buttonSize"); }

// Dims the screen below `results/dimTop`, leaving the winner's podium in view.
void Dim(Builder& b, engine::GameObject& panel, const std::string& name) {
    // The box runs from y = top down to y = -960. With top = 300 the height is 1260 and the centre
    // 300 - 630 = -330, so the edges land on 300 and -960.
    const float top = b.content().Float("hud", "results/dimTop");
    const float height = 960.0f + top;
    b.Box(name, panel, glm::vec2(0.0f, top - height * 0.5f), glm::vec2(1080.0f, height), b.style().dim);
}

void SuccessNormalView(Builder& b, engine::GameObject& panel, Success_Panel& sp, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& view = b.Rect("SuccessNormalView", panel, glm::vec2(0.0f), game::kReferenceResolution);
    Dim(b, view, "SuccessDim");
    sp.normalSuccess = view;
    sp.textButton = CoinAmount(b, view, "CollectAmount", AmountPos(c), glm::vec2(520.0f, 130.0f), s.card, s.text,
                               s.fontButton);
    // The handler holds a Ref by value and tests it at the press, so an empty one makes the press
    // do nothing. A reference to the local `sp` would carry no such check.
    engine::Ref<Success_Panel> panelRef(sp);
    auto& collect = b.Button("CollectButton", view, ButtonPos(c), ButtonSize(c), s.play,
                             c.String("hud", "success/collectText"), s.fontButton, [panelRef] {
                                 if (panelRef) panelRef->CollectAndContinue();
                             });
    // TripleOffer later adds a second listener to this button, so it has to be set before
    // BuildRewardsHud runs.
    hud.collectButton = collect;

    // The video offer: shown once a rewarded button drives it.
    auto& offer = b.Pill("TripleOffer", view, ButtonPos(c) + glm::vec2(0.0f, -150.0f), glm::vec2(620.0f, 110.0f),
                         s.accent).gameObject();
    // Caption and amount share the 620-unit pill: the caption covers x from -300 to 80, the amount
    // 90 to 290. Widening either one needs a matching shift of the other.
    b.Label("TripleCaption", offer, glm::vec2(-110.0f, 0.0f), glm::vec2(380.0f, 110.0f),
            c.String("hud", "success/tripleText"), s.fontSmall, s.text, true);
    sp.tripleButtonText = b.Label("TripleAmountText", offer, glm::vec2(190.0f, 0.0f), glm::vec2(200.0f, 110.0f), "0",
                                  s.fontLabel + 8.0f, s.text, true);
    // Stays hidden unless TripleOffer finds it through hud.tripleOffer, gives it a button and
    // switches it on.
    offer.SetActive(false);
    hud.tripleOffer = offer;
}

void SuccessLeagueView(Builder& b, engine::GameObject& panel, Success_Panel& sp) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& view = b.Rect("SuccessLeagueView", panel, glm::vec2(0.0f), game::kReferenceResolution);
    // The city's outfit stands in 3D between the title and the controls: the
    // dim starts below it, so that the outfit shows in its own colours.
    const float top = c.Float("hud", "success/leagueDimTop");
    // The same geometry as Dim, from y = top down to -960, but with its own key, so the league
    // view can start lower without moving the other dims.
    const float height = 960.0f + top;
    b.Box("SuccessLeagueDim", view, glm::vec2(0.0f, top - height * 0.5f), glm::vec2(1080.0f, height), s.dim);
    auto& plate = b.Pill("LeagueWonPlate", view, c.Vec2("hud", "success/leagueTextPosition"), glm::vec2(960.0f, 140.0f),
                         s.band).gameObject();
    b.Label("LeagueWonText", plate, glm::vec2(0.0f), glm::vec2(920.0f, 120.0f), c.String("hud", "success/leagueText"),
            s.fontHeading, s.accent, true);
    // An empty 400 by 400 rect with no image: it only gives the panel a place for the reward.
    sp.posrewarded = b.Rect("LeagueRewardSpot", view, c.Vec2("hud", "success/rewardPosition"),
                            glm::vec2(400.0f));
    engine::Ref<Success_Panel> panelRef(sp);
    // Stands exactly where CollectButton stands in the normal view, but calls Restart, not
    // CollectAndContinue.
    auto& lostIt = b.Button("LostItButton", view, ButtonPos(c), ButtonSize(c), s.neutral,
                            c.String("hud", "success/lostItText"), s.fontButton, [panelRef] {
                                if (panelRef) panelRef->Restart();
                            });
    sp.lostITObj = lostIt.gameObject();
    // The two views overlap and share the button position, so the build leaves just the normal one
    // active.
    view.SetActive(false);
    sp.leagueSuccess = view;
}

}  // namespace

// The banner hangs on the panel itself and the two views are its siblings, so it stays up
// whichever view is active. The hud fields set here are what the rewards step uses to find this
// panel.
void BuildSuccessPanel(Builder& b, engine::GameObject& canvas, Hud& hud) {
    auto& sp = MakePanel<Success_Panel>(b, canvas, "SuccessPanel", UIPanelName::LEVEL_SUCCESS);
    auto& panel = sp.gameObject();
    hud.successPanel = sp;
    hud.panels.emplace_back(sp);
    kSuccessFields.Read(b.content(), sp);

    Banner(b, panel, "SuccessBanner", b.content().String("hud", "success/title"), b.style().play);
    SuccessNormalView(b, panel, sp, hud);
    SuccessLeagueView(b, panel, sp);
}

void BuildGameOverPanel(Builder& b, engine::GameObject& canvas, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& go = MakePanel<GameOver_Panel>(b, canvas, "GameOverPanel", UIPanelName::GAME_OVER);
    auto& panel = go.gameObject();
    hud.gameOverPanel = go;
    hud.panels.emplace_back(go);

    // On the panel, not in a view as on success: the normal and the league view share this one
    // dim, so switching views leaves it in place.
    Dim(b, panel, "GameOverDim");
    Banner(b, panel, "GameOverBanner", c.String("hud", "gameOver/title"), s.danger);

    auto& normal = b.Rect("GameOverNormalView", panel, glm::vec2(0.0f), game::kReferenceResolution);
    go.NormalGO = normal;
    // CoinAmount returns just the text. The group that holds it with the coin is reached as the
    // text's parent, so hiding that group hides both.
    go.amountCurrency = CoinAmount(b, normal, "GameOverAmount", AmountPos(c), glm::vec2(520.0f, 130.0f), s.card, s.text,
                                   s.fontButton);
    // Hidden until a rewarded control pays it: a lost match pays nothing else.
    go.amountView = go.amountCurrency->gameObject().parent();
    auto& restart = b.Button("RestartButton", normal, ButtonPos(c), ButtonSize(c), s.neutral,
                             c.String("hud", "gameOver/restartText"), s.fontButton, RestartGame);
    // Scaled to zero, not deactivated, so the object stays active while it can't be seen.
    SetScale(restart.gameObject(), 0.0f);  // pops in a few seconds after the panel opens
    go.RestartButton = restart.gameObject();
    hud.restartButton = restart;

    auto& league = b.Rect("GameOverLeagueView", panel, glm::vec2(0.0f), game::kReferenceResolution);
    b.Label("LeagueLostText", league, glm::vec2(0.0f, 150.0f), glm::vec2(1000.0f, 120.0f),
            c.String("hud", "gameOver/leagueText"), s.fontHeading, s.textLight, true);
    // Restarts through the same function as RestartButton, but keeps its full scale, so it is
    // usable as soon as the league view is shown.
    b.Button("LeagueBackButton", league, ButtonPos(c), ButtonSize(c), s.neutral,
             c.String("hud", "gameOver/leagueBackText"), s.fontLabel, RestartGame);
    league.SetActive(false);
    go.LeagueGO = league;
}

}  // namespace hud
