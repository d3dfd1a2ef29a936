#pragma once
// The pieces of the HUD, one builder per panel or overlay (app/hud_*.cpp),
// called in drawing order by BuildHud.
#include <string>
#include <vector>

#include "assembly/game_identity.h"
#include "assembly/hud/hud_builder.h"
#include "assembly/hud/hud_widgets.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "screens/ui_panel.h"
#include "screens/ui_panel_name.h"

class HudRowLayout;
class PlayerScript;

namespace hud {

// A full-screen panel object with its group, registered under `id`.
template <class P>
P& MakePanel(Builder& b, engine::GameObject& canvas, const std::string& name, UIPanelName id) {
    auto& o = b.Rect(name, canvas, glm::vec2(0.0f), game::kReferenceResolution);
    o.AddComponent<engine::CanvasGroup>();
    auto& panel = o.AddComponent<P>();
    panel.PanelName = id;
    return panel;
}

// The seats in HUD order: the player first, then the bots.
std::vector<PlayerScript*> Seats(const Studio& studio);

void BuildTitlePanel(Builder& b, engine::GameObject& canvas, const Studio& studio, Hud& hud);
void BuildGameplayPanel(Builder& b, engine::GameObject& canvas, const Studio& studio, Hud& hud);
// The answer layouts of the gameplay panel (hud_answers.cpp).
void BuildAnswerLayouts(Builder& b, engine::GameObject& panel, const Studio& studio, Hud& hud);
// The seats' cards: names, scores, progress grids (hud_seats.cpp).
void BuildSeatBar(Builder& b, engine::GameObject& panel, const Studio& studio, Hud& hud);

// The HUD parts a seat shows its match on. The studio seat builder sets every
// other field of a PlayerScript; BindSeatHud is the one place the HUD sets
// any. A part left null stays unbound: the title panel binds the player's
// name and rank, the seat bar each seat's card.
struct SeatHudParts {
    engine::Text* titleName = nullptr;       // playerChangeText: the name field's label
    engine::Text* titleRank = nullptr;       // rankTextUI
    engine::Text* cardName = nullptr;        // namePlayerUI (the bots' cards)
    engine::Text* score = nullptr;           // scoreText
    engine::GameObject* grid = nullptr;      // parentGridScore
    engine::GameObject* gridCell = nullptr;  // element: the grid's cell template
    engine::GameObject* answerSpot = nullptr;  // posInfoAnswer
};
void BindSeatHud(PlayerScript& seat, const SeatHudParts& parts);
// The on-screen keyboard under the gameplay panel (hud_keyboard.cpp).
engine::GameObject& BuildKeyboard(Builder& b, engine::GameObject& panel, Hud& hud);
// The league screen over the globe (hud_league.cpp).
void BuildLeaguePanel(Builder& b, engine::GameObject& canvas, const Studio& studio, Hud& hud);
void BuildSuccessPanel(Builder& b, engine::GameObject& canvas, Hud& hud);
void BuildGameOverPanel(Builder& b, engine::GameObject& canvas, Hud& hud);
// The shop's screen around its item rows (hud_shop.cpp).
void BuildShopPanel(Builder& b, engine::GameObject& canvas, Hud& hud);
// The treasure room's screen: key row, more keys, no thanks, home; and the
// go-to-room prompt (hud_treasure.cpp).
void BuildTreasurePanel(Builder& b, engine::GameObject& canvas, Hud& hud);
void BuildResultsBoard(Builder& b, engine::GameObject& canvas, const Studio& studio, Hud& hud);
// Searching label, balance (cash overlay), settings, flash, loading lock.
void BuildOverlays(Builder& b, engine::GameObject& canvas, Hud& hud);
// Last: the controller focus frame over everything.
void BuildFocus(Builder& b, engine::GameObject& canvas);

// A progress-grid cell template: a slot with one marker per shown state.
engine::GameObject& GridCellTemplate(Builder& b, const std::string& name, float size, glm::vec4 slotColor);
// The row that lines up a grid's marks on `o`, its spacing from
// `<section>/cellSpacing` of hud.json ("seats", "board").
HudRowLayout& MarksRow(Builder& b, engine::GameObject& o, const std::string& section);
// A coin with an amount beside it (and what it is, when captioned); returns
// the amount text.
engine::Text& CoinAmount(Builder& b, engine::GameObject& parent, const std::string& name, glm::vec2 pos,
                         glm::vec2 size, glm::vec4 color, glm::vec4 textColor, float fontSize,
                         const std::string& caption = "");

// A key icon `size` units square in one colour (gold held, dim missing); its
// shaft crosses the centre.
engine::GameObject& KeyIcon(Builder& b, engine::GameObject& parent, const std::string& name, glm::vec2 pos,
                            float size, glm::vec4 color);

}  // namespace hud
