// What each scene adds to the HUD for the rewards: the payout buttons of the
// end panels, the free-coins button of the title, the bubbles crossing the
// studio, the mystery panel and the notice shown when no video is ready.
#include "assembly/designer_fields.h"
#include "assembly/hud/hud_parts.h"
#include "assembly/hud/rewarded_controls.h"
#include "assembly/rewards_scene.h"
#include "match/game_over_panel.h"
#include "match/success_panel.h"
#include "rewards/bubble_manager.h"
#include "rewards/bubble_script.h"
#include "rewards/collect_currency_reward.h"
#include "rewards/mystery_item_panel.h"
#include "rewards/mystery_manager.h"
#include "rewards/rb_free_currency.h"
#include "rewards/rb_replay.h"
#include "rewards/rb_unlock_dance.h"
#include "rewards/rewarded_notice.h"
#include "rewards/triple_currency_reward.h"
#include "rewards/unlock_skin_rewarded.h"
#include "screens/ui_controller.h"
#include "services/consent_setting_entry.h"
#include "world/menu_panel.h"

namespace hud {

namespace {

using FreeCoinsFields = DesignerFields<RB_FreeCurrency>;
// The pair after the member is the range for the designer's value. FreeCoins reads this table into
// the component it has just made.
const FreeCoinsFields kFreeCoinsFields{"rewards",
                                       "freeCurrency",
                                       {{"amount", &RB_FreeCurrency::CoinRewardAmount, {0, 100000}}}};
using NoticeFields = DesignerFields<RewardedNotice>;
// `size` sets the pill's dimensions as well, so Notice has to read this table before it builds the
// pill.
const NoticeFields kNoticeFields{"rewards",
                                 "notice",
                                 {
                                     {"time", &RewardedNotice::showTime, {0.5, 30}},
                                     {"size", &RewardedNotice::size},
                                 }};
using BubbleFields = DesignerFields<BubbleManager>;
// timeSpawn and timeMoving are bound through Span, the other two fields directly. Both spans have
// a lower bound above zero, 0.1 and 0.5, while chanceSpawn runs from 0 to 100 and bob may be
// negative.
const BubbleFields kBubbleFields{"rewards",
                                 "bubbles",
                                 {
                                     {"chanceSpawn", &BubbleManager::chanceSpawn, {0, 100}},
                                     {"timeSpawn", BubbleFields::Span(&BubbleManager::timeSpawn), {0.1, 600}},
                                     {"timeMoving", BubbleFields::Span(&BubbleManager::timeMoving), {0.5, 120}},
                                     {"bob", &BubbleManager::bob, {-600, 600}},
                                 }};
using MysteryFields = DesignerFields<MysteryManager>;
// The step count has a lower bound of 1, so a gift takes at least one step; the animation time may
// be 0.
const MysteryFields kMysteryFields{"rewards",
                                   "mystery",
                                   {
                                       {"totalStepsToGetGift", &MysteryManager::totalStepsToGetGift, {1, 100}},
                                       {"animationTime", &MysteryManager::mysteryAnimationTime, {0, 30}},
                                   }};
using ConsentEntryFields = DesignerFields<ConsentSettingEntry>;
// The three captions of the consent row, one per state. They are content, so the wording can
// change without touching ConsentSetting.
const ConsentEntryFields kConsentEntryFields{"rewards",
                                             "consent",
                                             {
                                                 {"givenText", &ConsentSettingEntry::givenText},
                                                 {"deniedText", &ConsentSettingEntry::deniedText},
                                                 {"unknownText", &ConsentSettingEntry::unknownText},
                                             }};

// The success panel's "x3 with a video": the offer pill becomes the button.
void TripleOffer(Builder& b, Hud& hud) {
    // Both fields are filled by BuildSuccessPanel. Without either one nothing is wired and the
    // pill keeps the inactive state it was built with.
    if (!hud.tripleOffer || !hud.successPanel) return;
    auto& offer = *hud.tripleOffer;
    if (auto* image = offer.GetComponent<engine::Image>()) image->raycastTarget = true;  // pressable now
    auto& button = offer.AddComponent<engine::Button>();
    // The component is made first and then given its references: the collect button's object and
    // the amount label that SuccessNormalView placed in the pill.
    auto& triple = MakeRewarded<TripleCurrencyReward>(b.content(), button, kTripleReward);
    if (hud.collectButton) triple.ButtonCollect = hud.collectButton->gameObject();
    triple.textx3 = hud.successPanel->tripleButtonText;
    // Collecting ends the offer: the pending amount is paid once.
    engine::Ref<TripleCurrencyReward> ref(triple);
    // This comes on top of the CollectAndContinue handler the button was built with; it doesn't
    // replace it. Setting alreadyUse marks the offer as spent and DisableButton closes it. The Ref
    // is tested because the button may be pressed when the component is gone.
    if (hud.collectButton)
        hud.collectButton->AddListener([ref] {
            if (!ref) return;
            ref->alreadyUse = true;
            ref->DisableButton();
        });
    // Switched on after the wiring, so the component already has its label and collect button when
    // the pill becomes active.
    offer.SetActive(true);  // it hides itself until a video is ready
}

void GameOverVideo(Builder& b, Hud& hud) {
    // Both offers are children of NormalGO, so they go away with the normal view and don't appear
    // in the league one.
    if (!hud.gameOverPanel || !hud.gameOverPanel->NormalGO) return;
    const auto& c = b.content();
    const Style& s = b.style();
    auto& view = *hud.gameOverPanel->NormalGO;
    // The two video offers share the row under the restart control.
    auto& button = b.Button("CollectVideoButton", view, c.Vec2("hud", "gameOver/videoPosition"),
                            c.Vec2("hud", "gameOver/videoSize"), s.accent, c.String("hud", "gameOver/videoText"),
                            s.fontSmall, nullptr);
    // The caption is recoloured to the dark-on-accent text style through a lookup that can return
    // null, so a button without a caption is simply left as it is.
    if (auto* caption = Builder::Caption(button.gameObject())) caption->color = s.text;
    // The button was built with a null handler; MakeRewarded receives it and attaches the
    // component that acts on it. buttonRestart gives that component the restart control, which
    // starts at scale zero.
    auto& collect = MakeRewarded<CollectCurrencyReward>(c, button, kGameOverReward);
    collect.buttonRestart = hud.gameOverPanel->RestartButton;
    // The amount shown on the panel is what this video pays.
    hud.gameOverPanel->payButton = button.gameObject();

    // A new match at once for a video.
    auto& replay = b.Button("ReplayVideoButton", view, c.Vec2("hud", "gameOver/replayPosition"),
                            c.Vec2("hud", "gameOver/replaySize"), s.accent, c.String("hud", "gameOver/replayText"),
                            s.fontSmall, nullptr);
    if (auto* caption = Builder::Caption(replay.gameObject())) caption->color = s.text;
    // Unlike the collect offer, the replay needs no references from the panel, so the returned
    // component is not kept.
    MakeRewarded<RB_RePlay>(c, replay, kReplayReward);
}

// The league win's outfit: a video unlocks and dresses it (CONTINUE leaves it).
void LeagueRewardVideo(Builder& b, Hud& hud) {
    // leagueSuccess is set at the very end of SuccessLeagueView, so this step depends on
    // BuildSuccessPanel having run.
    if (!hud.successPanel || !hud.successPanel->leagueSuccess) return;
    const auto& c = b.content();
    const Style& s = b.style();
    auto& view = *hud.successPanel->leagueSuccess;
    // A child of the league view, so it shows and hides with LostItButton. It has its own position
    // and size keys, because the shared ButtonPos is taken by that button.
    auto& button = b.Button("UnlockLeagueRewardButton", view, c.Vec2("hud", "success/unlockVideoPosition"),
                            c.Vec2("hud", "success/unlockVideoSize"), s.accent,
                            c.String("hud", "success/unlockVideoText"), s.fontSmall + 4.0f, nullptr);
    if (auto* caption = Builder::Caption(button.gameObject())) caption->color = s.text;
    auto& unlock = MakeRewarded<UnlockSkinRewarded>(c, button, kLeagueSkinReward);
    // Links the reward back to the panel that owns the view, so it can reach the panel's state.
    unlock.scriptParent = *hud.successPanel;
}

void FreeCoins(Builder& b, Hud& hud) {
    if (!hud.titlePanel) return;
    const auto& c = b.content();
    const Style& s = b.style();
    auto& button = b.Button("FreeCoinsButton", hud.titlePanel->gameObject(),
                            c.Vec2("rewards", "freeCurrency/position"), c.Vec2("rewards", "freeCurrency/size"), s.accent,
                            c.String("rewards", "freeCurrency/text"), s.fontSmall, nullptr);
    // Both parts of the button are placed by shares of its width, so they follow a resized button.
    // At 400 units wide the caption moves to x = -76 and the amount is centred at 124 in a box 160
    // wide.
    const float width = c.Vec2("rewards", "freeCurrency/size").x;
    auto* caption = Builder::Caption(button.gameObject());
    if (caption) {
        caption->color = s.text;
        caption->transform().localPosition.x = -width * 0.19f;
    }
    // The component is attached and its amount read before the label is handed over. The label
    // starts empty, with no number written here.
    auto& rb = MakeRewarded<RB_FreeCurrency>(c, button, kFreeCurrencyReward);
    kFreeCoinsFields.Read(c, rb);
    rb.RewardAmountDisplayer = b.Label("FreeCoinsAmount", button.gameObject(), glm::vec2(width * 0.31f, 0.0f),
                                       glm::vec2(width * 0.4f, 80.0f), "", s.fontSmall + 4.0f, s.danger, true);
}

// The component sits on a small holder that stays active, and just the pill below it is switched
// off. Putting the component on the pill would make it inactive along with the picture.
void Notice(Builder& b, engine::GameObject& canvas) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& holder = b.Rect("RewardedNotice", canvas, glm::vec2(0.0f), glm::vec2(10.0f));
    auto& notice = holder.AddComponent<RewardedNotice>();
    kNoticeFields.Read(c, notice);
    // Copied after the Read, so the pill gets the designer's size and not the field's default. The
    // text box is 30 narrower and 10 lower: a 700 by 120 notice gives a 670 by 110 text.
    const glm::vec2 size = notice.size;
    auto& pill = b.Pill("NoticePill", holder, glm::vec2(0.0f), size, s.band).gameObject();
    b.Label("NoticeText", pill, glm::vec2(0.0f), size - glm::vec2(30.0f, 10.0f),
            c.String("rewards", "notice/text"), s.fontSmall,
            s.textLight, true);
    pill.SetActive(false);
}

// Builds one bubble kind from entry i of `bubbles/templates`; for i = 1 the colour is read from
// "bubbles/templates/1/color". Bubbles hands the result to the manager as a template.
engine::GameObject& BubbleTemplate(Builder& b, int i) {
    const auto& c = b.content();
    const Style& s = b.style();
    const std::string at = "bubbles/templates/" + std::to_string(i) + "/";
    // A template's own defaults (a coin bubble unless it says otherwise, the
    // amount of its kind): the shipped template at the same place may be the
    // other kind.
    const float size = c.Float("rewards", "bubbles/size");
    // Read first because the rest depends on it: the template's name, the default amount and the
    // word on the bubble. An entry that leaves out both isRewarded and amount becomes a coin
    // bubble worth 5; a rewarded one without an amount gets 50.
    const bool rewarded = c.Bool("rewards", at + "isRewarded", false);
    auto& t = b.Template(rewarded ? "RewardedBubble" : "CoinBubble", glm::vec2(size));
    t.AddComponent<engine::Image>().color = c.Color("rewards", at + "color", s.accent);
    b.Gloss(t);
    t.AddComponent<engine::Button>();
    auto& script = t.AddComponent<BubbleScript>();
    script.isRewarded = rewarded;
    script.amount = c.Int("rewards", at + "amount", rewarded ? 50 : 5, {0, 100000});
    // Both kinds get the placement id, coin bubbles included; isRewarded is what tells them apart.
    script.placementId = Placement(c, kBubbleReward);
    script.multiUse = true;
    // Offsets, boxes and fonts below are multiplied by k, so the layout keeps its proportions. At
    // size 340, k is 2: the plus moves to (-76, 36) and the amount box becomes 220 by 160.
    const float k = size / 170.0f;  // the layout was drawn for a 170-unit bubble
    b.Label("Plus", t, glm::vec2(-38.0f, 18.0f) * k, glm::vec2(50.0f, 80.0f) * k, "+", s.fontLabel * k, s.text, true);
    script.amountText = b.Label("Amount", t, glm::vec2(16.0f, 18.0f) * k, glm::vec2(110.0f, 80.0f) * k, "",
                                s.fontLabel * k, s.text, true);
    // The width is the real size minus 10, not a scaled number, so 5 units stay free at each side
    // whatever the size. The two words are fixed in code and don't come from the content.
    b.Label("Kind", t, glm::vec2(0.0f, -44.0f) * k, glm::vec2(size - 10.0f, 50.0f * k), rewarded ? "VIDEO" : "COINS",
            (s.fontSmall - 8.0f) * k, s.text, true);
    return t;
}

// One full-screen layer carries the manager and is the parent of the spawn points, so positions in
// `bubbles/points` are measured from the layer's centre. The templates are made apart from it,
// through b.Template.
void Bubbles(Builder& b, engine::GameObject& canvas) {
    const auto& c = b.content();
    auto& layer = b.Rect("Bubbles", canvas, glm::vec2(0.0f), game::kReferenceResolution);
    auto& bm = layer.AddComponent<BubbleManager>();
    kBubbleFields.Read(c, bm);
    // Each entry becomes a 10 by 10 rect without an image, named by its index, that serves as a
    // position marker. An empty list adds no points.
    const int points = c.ListSize("rewards", "bubbles/points");
    for (int i = 0; i < points; ++i)
        bm.listSpawn.emplace_back(&b.Rect("BubbleSpawn" + std::to_string(i), layer,
                                          c.Vec2("rewards", "bubbles/points/" + std::to_string(i), glm::vec2(0.0f)),
                                          glm::vec2(10.0f)));
    const int templates = c.ListSize("rewards", "bubbles/templates");
    // The manager's list keeps the order of the content, so index i there is template i.
    for (int i = 0; i < templates; ++i)
        bm.bubble.emplace_back(&BubbleTemplate(b, static_cast<int>(i)));
}

// Two components share the panel object: the UIPanel that registers it under MYSTERY and the
// MysteryItemPanel that holds the pieces. A separate manager object drives them, and it gets its
// references at the end, once the pieces exist.
void MysteryPanel(Builder& b, engine::GameObject& canvas, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& panel = MakePanel<UIPanel>(b, canvas, "MysteryPanel", UIPanelName::MYSTERY);
    hud.panels.emplace_back(panel);
    // This panel joins the controller's list here, in addition to hud.panels. Without a controller
    // it is kept in hud.panels alone.
    if (hud.uiC) hud.uiC->UIPanels.emplace_back(panel);
    auto& o = panel.gameObject();
    b.Box("MysteryDim", o, glm::vec2(0.0f), game::kReferenceResolution, s.dim, true);
    b.Label("MysteryTitle", o, glm::vec2(0.0f, 700.0f), glm::vec2(1000.0f, 140.0f),
            c.String("rewards", "mystery/title"), s.fontHeading, s.accent, true);
    auto& mysteryPanel = o.AddComponent<MysteryItemPanel>();
    // The mystery image, the preview and the gift holder share one place and size, so one can take
    // over from another without a jump. The preview starts hidden.
    mysteryPanel._mysteryImage = b.Pill("MysteryImage", o, glm::vec2(0.0f, 200.0f), glm::vec2(360.0f), s.league).gameObject();
    auto& preview = b.Pill("PreviewImage", o, glm::vec2(0.0f, 200.0f), glm::vec2(360.0f), s.accent).gameObject();
    preview.SetActive(false);
    mysteryPanel._previewImage = preview;
    // The gauge is two boxes of the same size, the dark one built first so that the fill lies over
    // it. The fill is cut horizontally by fillAmount: at 0.5 it shows 350 of the 700 units. It
    // starts at 0, matching the "0%" label.
    b.Box("MysteryGauge", o, glm::vec2(0.0f, -100.0f), glm::vec2(700.0f, 50.0f), s.shadow);
    auto& fill = b.Box("MysteryFill", o, glm::vec2(0.0f, -100.0f), glm::vec2(700.0f, 50.0f), s.play);
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    mysteryPanel._mysteryFillingImage = fill;
    mysteryPanel._mysteryItemPercentage = b.Label("MysteryPercentage", o, glm::vec2(0.0f, -190.0f), glm::vec2(400.0f, 100.0f),
                                            "0%", s.fontLabel, s.textLight, true);
    auto& unlock = b.Button("MysteryUnlockButton", o, glm::vec2(0.0f, -420.0f), glm::vec2(640.0f, 150.0f), s.play,
                            c.String("rewards", "mystery/unlockText"), s.fontLabel, nullptr);
    // The unlock button has no handler of its own, so the attached reward component is what
    // answers it.
    MakeRewarded<RB_UnlockDance>(c, unlock, kMysteryReward);
    mysteryPanel._unlockMysteryUnlockableButton = unlock.gameObject();
    engine::Ref<UIPanel> panelRef(panel);
    // Leaving the panel reloads the whole scene, not just hides the panel. The lambda captures
    // nothing and fetches the engine at the press, so both exit buttons can take a copy.
    auto restart = [] { engine::Engine::Get().ReloadScene(); };
    // This button and the continue button stand at the same place and do the same thing.
    // MysteryItemPanel gets them as separate fields, so each can be shown or hidden alone.
    mysteryPanel._noThanksButton = b.Button("MysteryNoThanksButton", o, glm::vec2(0.0f, -600.0f), glm::vec2(420.0f, 110.0f),
                                      s.neutral, c.String("rewards", "mystery/noThanksText"), s.fontSmall,
                                      restart)
                                 .gameObject();
    mysteryPanel._continueButton = b.Button("MysteryContinueButton", o, glm::vec2(0.0f, -600.0f), glm::vec2(520.0f, 130.0f),
                                      s.play, c.String("rewards", "mystery/continueText"), s.fontLabel,
                                      restart)
                                 .gameObject();
    // Beside the panel, not on it: the panel is inactive until shown, and the
    // manager's per-frame check (the developer key M) must run meanwhile.
    auto& manager = b.Rect("MysteryManager", canvas, glm::vec2(0.0f), glm::vec2(10.0f)).AddComponent<MysteryManager>();
    // The manager reaches the panel through this reference, since it is not on the same object.
    manager.mysteryItemPanel = mysteryPanel;
    kMysteryFields.Read(c, manager);
    manager._mysteryGiftHolder = &b.Rect("MysteryGiftHolder", o, glm::vec2(0.0f, 200.0f), glm::vec2(360.0f));
    // Done last, after the pieces are built and wired; everything placed under the panel, the gift
    // holder included, is hidden with it.
    o.SetActive(false);
}

void ConsentSetting(Builder& b, Hud& hud) {
    // The row needs the settings object and a child named exactly "SettingsCard". If either is
    // missing, the row is left out without an error, so renaming the card would drop it.
    if (!hud.settingObj) return;
    engine::GameObject* card = hud.settingObj->FindChild("SettingsCard");
    if (!card) return;
    const auto& c = b.content();
    const Style& s = b.style();
    // The last row of the settings card, below the volume.
    b.Label("ConsentSettingLabel", *card, glm::vec2(-160.0f, -330.0f), glm::vec2(440.0f, 90.0f),
            c.String("rewards", "consent/settingsText"), s.fontLabel, s.text, true);
    // "ASK" is the caption the button is built with. The entry gets that caption object together
    // with the three texts, so it can rewrite it.
    auto& button = b.Button("ConsentSettingButton", *card, glm::vec2(230.0f, -330.0f), glm::vec2(240.0f, 100.0f),
                            s.neutral, "ASK", s.fontLabel, nullptr);
    auto& entry = button.gameObject().AddComponent<ConsentSettingEntry>();
    entry.caption = Builder::Caption(button.gameObject());
    kConsentEntryFields.Read(c, entry);
    engine::Ref<ConsentSettingEntry> ref(entry);
    // Added after the component exists, because the handler needs a Ref to it; this is why the
    // button is built with a null handler.
    button.AddListener([ref] {
        if (ref) ref->Press();
    });
}

}  // namespace

}  // namespace hud

// Call it after the base HUD is built: the steps look up panels and buttons through `hud`, and
// those that extend an existing panel return quietly when it is missing. Without a root nothing is
// added.
void BuildRewardsHud(engine::Engine& e, const Content& c, Hud& hud) {
    if (!hud.root) return;
    // The builder lives just for this call, so press handlers must not capture it; the ones here
    // hold a Ref or nothing.
    hud::Builder b(e, c);
    auto& canvas = *hud.root;
    hud::TripleOffer(b, hud);
    hud::GameOverVideo(b, hud);
    hud::LeagueRewardVideo(b, hud);
    hud::FreeCoins(b, hud);
    hud::ConsentSetting(b, hud);
    // The first five steps extend existing panels; these last three add their own objects to the
    // canvas. Their order is the drawing order, so the notice, built last, lies over the mystery
    // panel and the bubbles.
    hud::MysteryPanel(b, canvas, hud);
    hud::Bubbles(b, canvas);
    hud::Notice(b, canvas);
}
