// The title screen: logo and level, the player's name field and rank, the
// play, league and settings controls.
#include <fmt/format.h>

#include "assembly/designer_fields.h"
#include "assembly/game_scene.h"
#include "assembly/hud/hud_parts.h"
#include "assembly/studio/studio_builder.h"
#include "director/match_director.h"
#include "match/player_script.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "screens/ui_controller.h"
#include "world/level_manager_game.h"
#include "world/menu_panel.h"
#include "economy/shop_manager.h"
#include "economy/tr_key_displays.h"

namespace hud {

namespace {

using NameFieldFields = DesignerFields<engine::InputField>;
// NameRow reads the limit into the field before it puts the stored name in.
const NameFieldFields kNameFieldFields{"hud", "title", {{"nameLimit", &engine::InputField::characterLimit}}};
using RoadFields = DesignerFields<TR_RoadToChestRoomOverlay>;
// Only the colour of steps not yet reached comes from the content; the reached colour is the
// style's accent, set in RoadToChestRoom.
const RoadFields kRoadFields{"hud",
                             "title",
                             {{"roadOffColor", RoadFields::Color(&TR_RoadToChestRoomOverlay::_roadStepDisabledColor)}}};

// Every label is a child of the band, so title/headerY moves the whole block. Offsets count from
// the band's centre: the logo covers y -15 to 155, the tagline -80 to -10 and the level -190 to
// -110.
void Header(Builder& b, engine::GameObject& panel, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    const float y = c.Float("hud", "title/headerY");
    auto& band = b.Box("TitleBand", panel, glm::vec2(0.0f, y), glm::vec2(1080.0f, 540.0f), s.band).gameObject();
    b.Label("Logo", band, glm::vec2(0.0f, 70.0f), glm::vec2(1000.0f, 170.0f), c.String("hud", "title/logo"),
            s.fontTitle, s.accent, true);
    b.Label("Tagline", band, glm::vec2(0.0f, -45.0f), glm::vec2(1000.0f, 70.0f),
            c.String("hud", "title/tagline"), s.fontLabel, s.textLight, true);
    // LEVEL 1 is a starting text. The label is kept in the Hud because BuildTitlePanel passes it
    // on to the level manager as its last step.
    auto& level = b.Label("LevelText", band, glm::vec2(0.0f, -150.0f), glm::vec2(600.0f, 80.0f), "LEVEL 1",
                          s.fontLabel, s.accent, true);
    hud.textLevel = level;
}

// The name field shows the stored name; its text element is the seat's
// playerChangeText, kept in step with the field while editing.
void NameRow(Builder& b, engine::GameObject& panel, Menu_Panel& menu, const Studio& studio, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    // Caption, field and rank badge all hang on this one y. The field is 110 high and ends at y +
    // 55, while the caption, 50 high around y + 82, begins at y + 57, so a taller field would run
    // into it.
    const float y = c.Float("hud", "title/nameY");
    // The caption sits just above the field, on the bottom band, clear of the podiums.
    b.Label("NameCaption", panel, glm::vec2(-110.0f, y + 82.0f), glm::vec2(620.0f, 50.0f),
            c.String("hud", "title/nameCaption"), s.fontSmall, s.textLight, true);
    auto& fieldObj = b.Pill("NameField", panel, glm::vec2(-110.0f, y), glm::vec2(620.0f, 110.0f), s.card);
    // The pill itself has to take the press, since the Button that focuses the field is added to
    // this same object.
    fieldObj.raycastTarget = true;
    auto& field = fieldObj.gameObject().AddComponent<engine::InputField>();
    kNameFieldFields.Read(c, field);
    // Set before the label is built, because the label takes its first text from the field.
    field.text = PlayerScript::SavedName();
    auto& shown = b.Label("NameText", fieldObj.gameObject(), glm::vec2(0.0f), glm::vec2(580.0f, 100.0f), field.text,
                          s.fontLabel + 8.0f, s.text, true);
    engine::Ref<engine::InputField> fieldRef(field);
    engine::Ref<engine::Text> shownRef(shown);
    engine::Ref<Menu_Panel> menuRef(menu);
    field.textComponent = shown;  // the field draws through this label, once
    fieldObj.gameObject().AddComponent<engine::Button>().AddListener([fieldRef] {
        if (fieldRef) fieldRef->Focus();
    });
    // The order matters: ChangeName may rewrite the field, so the label is copied afterwards, and
    // from the field rather than from the callback's argument, which is left unused.
    field.onEndEdit.push_back([menuRef, fieldRef, shownRef](const std::string&) {
        if (menuRef) menuRef->ChangeName();
        if (shownRef && fieldRef) shownRef->text = fieldRef->text;  // a blank name is put back
    });
    // ChangeName is called without the text, so the menu is handed the field itself.
    menu.field = field;
    hud.nameField = field;

    auto& badge = b.Pill("RankBadge", panel, glm::vec2(370.0f, y), glm::vec2(220.0f, 110.0f), s.accent).gameObject();
    b.Label("RankCaption", badge, glm::vec2(0.0f, 30.0f), glm::vec2(200.0f, 44.0f),
            c.String("hud", "title/rankCaption"), s.fontSmall - 6.0f, s.text, true);
    auto& rank = b.Label("RankValue", badge, glm::vec2(0.0f, -18.0f), glm::vec2(200.0f, 64.0f), "1", s.fontLabel + 10.0f,
                         s.text, true);
    // The studio may have no player; the label then still follows the field, and the rank keeps
    // its starting 1. BindSeatHud skips null parts, so binding just the name and rank here leaves
    // alone the score, grid and answer spot that the seat's card binds, whichever panel is built
    // first.
    if (studio.player) {
        SeatHudParts parts;
        parts.titleName = &shown;
        parts.titleRank = &rank;
        BindSeatHud(*studio.player, parts);
    }
}

// Without questions a match would wait on its first one for ever: the title
// says what is wrong where PLAY would be.
void NoQuestionsNotice(Builder& b, engine::GameObject& panel, engine::GameObject& play) {
    const auto& c = b.content();
    // Read ahead of the early return, so the key is looked up even when the notice is not needed.
    const std::string text = c.String("hud", "title/noQuestionsText");
    if (HasQuestionsToPlay(c.dir())) return;
    // Hidden, not removed, so hud.playButton still refers to a real button. The notice then takes
    // the same title/playPosition, where the two would otherwise overlap.
    play.SetActive(false);
    const Style& s = b.style();
    auto& pill = b.Pill("NoQuestionsNotice", panel, c.Vec2("hud", "title/playPosition"), glm::vec2(1000.0f, 190.0f),
                        s.danger).gameObject();
    b.Label("Text", pill, glm::vec2(0.0f), glm::vec2(940.0f, 170.0f), text, s.fontSmall, s.textLight, true);
}

// Builds play, league and settings. The play button must exist before NoQuestionsNotice runs, as
// that may hide it.
void Controls(Builder& b, engine::GameObject& panel, Menu_Panel& menu, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& play = b.Button("PlayButton", panel, c.Vec2("hud", "title/playPosition"),
                          c.Vec2("hud", "title/playSize"), s.play,
                          c.String("hud", "title/playText"), s.fontTitle * 0.8f, [] {
                              // The director is looked up at the press, not when the screen is
                              // built, so the title can be built before there is one; without one
                              // the press does nothing.
                              if (MatchDirector::instance) MatchDirector::instance->StartGame();
                          });
    hud.playButton = play;
    NoQuestionsNotice(b, panel, play.gameObject());

    const glm::vec2 leaguePos = c.Vec2("hud", "title/leaguePosition");
    engine::Ref<Menu_Panel> title = &menu;
    auto& league = b.Button("LeagueButton", panel, leaguePos, c.Vec2("hud", "title/leagueSize"),
                            s.league, c.String("hud", "title/leagueText"), s.fontButton * 0.8f, [title] {
                                if (title) title->OpenLeague();
                            });
    menu.buttonleague = league;
    hud.leagueButton = league;
    // Measured from the league button's centre, so the info line follows when title/leaguePosition
    // changes.
    const glm::vec2 infoPos = leaguePos + glm::vec2(0.0f, -100.0f);
    // The open and locked texts share one spot and would print over each other if both showed, so
    // the menu gets both objects and can show one while hiding the other.
    auto& open = b.Label("LeagueOpenInfo", panel, infoPos, glm::vec2(900.0f, 60.0f),
                         c.String("hud", "title/leagueOpenText"), s.fontSmall, s.accent, true);
    auto& locked = b.Label("LeagueLockedInfo", panel, infoPos, glm::vec2(900.0f, 60.0f),
                           c.String("hud", "title/leagueLockedText"), s.fontSmall,
                           s.textLight, false);
    menu.infoAccessLeague = open.gameObject();
    menu.infoNoAccessLeague = locked.gameObject();

    auto& settings = b.Button("SettingsButton", panel, c.Vec2("hud", "title/settingsPosition"),
                              glm::vec2(280.0f, 84.0f), s.neutral, c.String("hud", "title/settingsText"),
                              s.fontSmall + 4.0f, [] {
                                  if (MatchDirector::instance) MatchDirector::instance->DisplaySetting(true);
                              });
    hud.settingsButton = settings;
}

// The shop control, with the badge that shows when an unlock is affordable.
void ShopControl(Builder& b, engine::GameObject& panel, Menu_Panel& menu, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    const glm::vec2 size = c.Vec2("hud", "title/shopSize");
    auto& shop = b.Button("ShopButton", panel, c.Vec2("hud", "title/shopPosition"), size,
                          c.Color("hud", "title/shopColor"),
                          c.String("hud", "title/shopText"), s.fontButton * 0.8f, [] {
                              ShopManager::Instance()->OpenShop();
                          });
    // Half the size is the button's top right corner, and the badge's centre sits 10 left of and 6
    // below it. For a 400 by 150 button that is (190, 69), so the badge, 70 across, sticks out 25
    // to the right and 29 above.
    auto& badge = b.Pill("ShopBadge", shop.gameObject(), size * 0.5f - glm::vec2(10.0f, 6.0f), glm::vec2(70.0f),
                         s.danger).gameObject();
    b.Label("BadgeMark", badge, glm::vec2(0.0f), glm::vec2(70.0f), "!", 56.0f, s.textLight, true);
    // Starts hidden; the menu holds it as notificationShop and the Hud as shopBadge.
    badge.SetActive(false);
    menu.notificationShop = badge;
    hud.shopBadge = badge;
}

// Three road steps, one per key, each with its star, and the treasure chest
// at the end of the road.
void RoadToChestRoom(Builder& b, engine::GameObject& panel) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& road = b.Pill("RoadToChestRoom", panel, c.Vec2("hud", "title/roadPosition"),
                        glm::vec2(880.0f, 200.0f), s.band).gameObject();
    auto& overlay = road.AddComponent<TR_RoadToChestRoomOverlay>();
    overlay._roadStepEnabledColor = s.accent;
    // Must come before the loop: the bars, the dim keys and the chest are all built with the
    // disabled colour read here, and a later read would not recolour them.
    kRoadFields.Read(c, overlay);
    for (int i = 0; i < 3; ++i) {
        // Gives -300, -130 and 40. Bars 150 wide at a step of 170 leave gaps of 20, and the last
        // bar ends at 115, short of the chest, which begins at 215.
        const float x = -300.0f + 170.0f * i;
        overlay._roadStepsFill.emplace_back(b.Box(fmt::format("RoadStep{}", i), road, glm::vec2(x, 0.0f),
                                                  glm::vec2(150.0f, 26.0f), overlay._roadStepDisabledColor));
        // A dim key, covered by the gold one once the step is reached.
        KeyIcon(b, road, fmt::format("RoadSlot{}", i), glm::vec2(x, 50.0f), 72.0f, overlay._roadStepDisabledColor);
        // Created after the dim key at the same spot so that it is drawn over it. Both lists grow
        // once per pass, so index i means the same step in _roadStepsFill and _trophysEnabled;
        // keep them in step when changing the loop.
        overlay._trophysEnabled.emplace_back(KeyIcon(b, road, fmt::format("RoadKey{}", i), glm::vec2(x, 50.0f), 72.0f, s.accent));
    }
    auto& chest = b.Box("RoadChest", road, glm::vec2(310.0f, 25.0f), glm::vec2(190.0f, 110.0f), overlay._roadStepDisabledColor);
    b.Label("RoadChestText", chest.gameObject(), glm::vec2(0.0f), glm::vec2(180.0f, 100.0f),
            c.String("hud", "title/roadChestText"), s.fontSmall - 4.0f, s.text, true);
    // The chest is the road's last fill and starts in the same disabled colour as the bars, but is
    // kept apart from their list.
    overlay._finalStepFill = chest;
    b.Label("RoadCaption", road, glm::vec2(0.0f, -65.0f), glm::vec2(860.0f, 50.0f),
            c.String("hud", "title/roadCaption"), s.fontSmall - 6.0f,
            s.textLight, false);
}

}  // namespace

// Order counts here. Header comes first, as it sets hud.textLevel, which the last line needs. The
// bottom band comes before the name row and controls because later children are drawn over earlier
// ones; it covers y -960 to -240, and built later it would hide whatever lies there.
void BuildTitlePanel(Builder& b, engine::GameObject& canvas, const Studio& studio, Hud& hud) {
    auto& menu = MakePanel<Menu_Panel>(b, canvas, "TitlePanel", UIPanelName::TITLE_SCREEN);
    auto& panel = menu.gameObject();
    hud.titlePanel = menu;
    hud.panels.emplace_back(menu);

    Header(b, panel, hud);
    b.Box("TitleBottomBand", panel, glm::vec2(0.0f, -600.0f), glm::vec2(1080.0f, 720.0f), b.style().band);
    NameRow(b, panel, menu, studio, hud);
    Controls(b, panel, menu, hud);
    ShopControl(b, panel, menu, hud);
    RoadToChestRoom(b, panel);
    // A studio without a level manager is accepted; the label then keeps its starting text as far
    // as this function goes.
    if (studio.levelManager) studio.levelManager->textLevel = hud.textLevel;
}

}  // namespace hud
