// The title screen: logo and level, the player's name field and rank, the
// play, league and settings controls.
#include "app/hud_parts.h"
#include "app/studio_builder.h"
#include "match/match_director.h"
#include "match/player_script.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "screens/ui_controller.h"
#include "world/level_manager_game.h"
#include "world/menu_panel.h"

namespace hud {

namespace {

// The logo, tagline and level are children of the band and placed relative to its centre, so
// changing title/headerY moves them together.
void Header(Builder& b, engine::GameObject& panel, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    const float y = c.Float("hud", "title/headerY", 690.0f);
    auto& band = b.Box("TitleBand", panel, glm::vec2(0.0f, y), glm::vec2(1080.0f, 540.0f), s.band).gameObject();
    b.Label("Logo", band, glm::vec2(0.0f, 70.0f), glm::vec2(1000.0f, 170.0f), c.String("hud", "title/logo", "QUIZ STUDIO"),
            s.fontTitle, s.accent, true);
    b.Label("Tagline", band, glm::vec2(0.0f, -45.0f), glm::vec2(1000.0f, 70.0f),
            c.String("hud", "title/tagline", "THE TV QUIZ SHOW"), s.fontLabel, s.textLight, true);
    auto& level = b.Label("LevelText", band, glm::vec2(0.0f, -150.0f), glm::vec2(600.0f, 80.0f), "LEVEL 1",
                          s.fontLabel, s.accent, true);
    hud.textLevel = level;
}

// The name field shows the stored name; its text element is the seat's
// playerChangeText, kept in step with the field while editing.
void NameRow(Builder& b, engine::GameObject& panel, Menu_Panel& menu, const Studio& studio, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    const float y = c.Float("hud", "title/nameY", -350.0f);
    // The caption sits just above the field, on the bottom band, clear of the podiums.
    b.Label("NameCaption", panel, glm::vec2(-110.0f, y + 82.0f), glm::vec2(620.0f, 50.0f),
            c.String("hud", "title/nameCaption", "YOUR NAME"), s.fontSmall, s.textLight, true);
    auto& fieldObj = b.Pill("NameField", panel, glm::vec2(-110.0f, y), glm::vec2(620.0f, 110.0f), s.card);
    // The pill carries the button that focuses the field, so it has to receive clicks itself.
    fieldObj.raycastTarget = true;
    auto& field = fieldObj.gameObject().AddComponent<engine::InputField>();
    field.characterLimit = c.Int("hud", "title/nameLimit", 14);
    // Set before the label below is made, because the label takes its first text from the field.
    field.text = PlayerScript::SavedName();
    auto& shown = b.Label("NameText", fieldObj.gameObject(), glm::vec2(0.0f), glm::vec2(580.0f, 100.0f), field.text,
                          s.fontLabel + 8.0f, s.text, true);
    // The callbacks run long after this function has returned, so they hold engine references that
    // can be tested, and do nothing once the object is gone.
    engine::Ref<engine::InputField> fieldRef(field);
    engine::Ref<engine::Text> shownRef(shown);
    engine::Ref<Menu_Panel> menuRef(menu);
    field.textComponent = shown;  // the field draws through this label, once
    fieldObj.gameObject().AddComponent<engine::Button>().AddListener([fieldRef] {
        if (fieldRef) fieldRef->Focus();
    });
    field.onEndEdit.push_back([menuRef, fieldRef, shownRef](const std::string&) {
        // The name is changed first, because that step may rewrite the field's text; the label
        // copies the field afterwards and so shows the name that was kept.
        if (menuRef) menuRef->ChangeName();
        if (shownRef && fieldRef) shownRef->text = fieldRef->text;  // a blank name is put back
    });
    menu.field = field;
    hud.nameField = field;

    auto& badge = b.Pill("RankBadge", panel, glm::vec2(370.0f, y), glm::vec2(220.0f, 110.0f), s.accent).gameObject();
    b.Label("RankCaption", badge, glm::vec2(0.0f, 30.0f), glm::vec2(200.0f, 44.0f),
            c.String("hud", "title/rankCaption", "RANK"), s.fontSmall - 6.0f, s.text, true);
    auto& rank = b.Label("RankValue", badge, glm::vec2(0.0f, -18.0f), glm::vec2(200.0f, 64.0f), "1", s.fontLabel + 10.0f,
                         s.text, true);
    // Without a player the field and badge are still built and keep their starting texts; there is
    // just no seat to connect them to.
    if (studio.player) {
        studio.player->playerChangeText = shown;
        studio.player->rankTextUI = rank;
    }
}

void Controls(Builder& b, engine::GameObject& panel, Menu_Panel& menu, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& play = b.Button("PlayButton", panel, c.Vec2("hud", "title/playPosition", {0.0f, -560.0f}),
                          c.Vec2("hud", "title/playSize", {640.0f, 190.0f}), s.play,
                          c.String("hud", "title/playText", "PLAY"), s.fontTitle * 0.8f, [] {
                              // The director is looked up at the click and not while building, so
                              // it need not exist yet when the panel is made, and a click without
                              // one does nothing.
                              if (MatchDirector::instance) MatchDirector::instance->StartGame();
                          });
    hud.playButton = play;

    const glm::vec2 leaguePos = c.Vec2("hud", "title/leaguePosition", {0.0f, -760.0f});
    engine::Ref<Menu_Panel> title = &menu;
    auto& league = b.Button("LeagueButton", panel, leaguePos, c.Vec2("hud", "title/leagueSize", {520.0f, 120.0f}),
                            s.league, c.String("hud", "title/leagueText", "LEAGUE"), s.fontButton * 0.8f, [title] {
                                if (title) title->OpenLeague();
                            });
    menu.buttonleague = league;
    hud.leagueButton = league;
    // Measured from the button, so the messages follow it when the content moves it: the default
    // -760 puts them at -860.
    const glm::vec2 infoPos = leaguePos + glm::vec2(0.0f, -100.0f);
    auto& open = b.Label("LeagueOpenInfo", panel, infoPos, glm::vec2(900.0f, 60.0f),
                         c.String("hud", "title/leagueOpenText", "Leagues open soon: keep climbing!"), s.fontSmall, s.accent, true);
    auto& locked = b.Label("LeagueLockedInfo", panel, infoPos, glm::vec2(900.0f, 60.0f),
                           c.String("hud", "title/leagueLockedText", "Rank up to unlock the league"), s.fontSmall,
                           s.textLight, false);
    // The two messages occupy the same spot and are handed to the menu as separate objects, one
    // for each case of league access.
    menu.infoAccessLeague = open.gameObject();
    menu.infoNoAccessLeague = locked.gameObject();

    auto& settings = b.Button("SettingsButton", panel, c.Vec2("hud", "title/settingsPosition", {-380.0f, 905.0f}),
                              glm::vec2(280.0f, 84.0f), s.neutral, c.String("hud", "title/settingsText", "SETTINGS"),
                              s.fontSmall + 4.0f, [] {
                                  if (MatchDirector::instance) MatchDirector::instance->DisplaySetting(true);
                              });
    hud.settingsButton = settings;
}

}  // namespace

// The order matters. Header must run before the level manager is given hud.textLevel, since it
// creates that label. The bottom band is made before the name row and the controls that lie over
// it: it spans y from -960 to -240, which takes in the default name field at -350 and the play
// button at -560.
void BuildTitlePanel(Builder& b, engine::GameObject& canvas, const Studio& studio, Hud& hud) {
    auto& menu = MakePanel<Menu_Panel>(b, canvas, "TitlePanel", UIPanelName::TITLE_SCREEN);
    auto& panel = menu.gameObject();
    hud.titlePanel = menu;
    hud.panels.emplace_back(menu);

    Header(b, panel, hud);
    b.Box("TitleBottomBand", panel, glm::vec2(0.0f, -600.0f), glm::vec2(1080.0f, 720.0f), b.style().band);
    NameRow(b, panel, menu, studio, hud);
    Controls(b, panel, menu, hud);
    // A studio without a level manager is accepted; the label then keeps its built text, "LEVEL
    // 1", as far as this panel is concerned.
    if (studio.levelManager) studio.levelManager->textLevel = hud.textLevel;
}

}  // namespace hud
