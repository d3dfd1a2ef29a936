/*
 * Lists the players of a studio and builds two small HUD pieces through the Builder: a grid cell
 * with its state marks, and a pill with a coin beside an amount. Each building function returns
 * the part its caller goes on to use.
 */
#include "app/hud_parts.h"
#include "app/studio_builder.h"
#include "match/element_grid.h"
#include "match/player_script.h"

namespace hud {

// The player comes first, then the opponents in their stored order. Empty references are left out,
// so an index here is not a fixed seat: without a player, the first opponent is at 0.
std::vector<PlayerScript*> Seats(const Studio& studio) {
    std::vector<PlayerScript*> seats;
    if (studio.player) seats.push_back(studio.player.get());
    for (auto& bot : studio.opponents)
        if (bot) seats.push_back(bot.get());
    return seats;
}

engine::GameObject& GridCellTemplate(Builder& b, const std::string& name, float size, glm::vec4 slotColor) {
    const auto& c = b.content();
    auto& cell = b.Template(name, glm::vec2(size));
    auto& slot = cell.AddComponent<engine::Image>();
    slot.color = slotColor;
    slot.raycastTarget = false;
    auto& grid = cell.AddComponent<ElementGrid>();
    struct Mark {
        ElementGrid::State state;
        const char* key;
        glm::vec4 color;
    };
    const Mark marks[] = {{ElementGrid::State::current, "marks/current", {1.0f, 0.78f, 0.24f, 1.0f}},
                          {ElementGrid::State::validate, "marks/right", {0.18f, 0.8f, 0.44f, 1.0f}},
                          {ElementGrid::State::wrong, "marks/wrong", {0.91f, 0.3f, 0.24f, 1.0f}}};
    for (const Mark& m : marks) {
        auto& marker = b.Box(ElementGrid::StateName(m.state), cell, glm::vec2(0.0f), glm::vec2(size),
                             c.Color("hud", m.key, m.color));
        // Pairs the state with its marker, so that the grid can reach the object by state and not
        // by name.
        grid.listState.push_back({m.state, &marker.gameObject()});
    }
    return cell;
}

engine::Text& CoinAmount(Builder& b, engine::GameObject& parent, const std::string& name, glm::vec2 pos,
                         glm::vec2 size, glm::vec4 color, glm::vec4 textColor, float fontSize) {
    const Style& s = b.style();
    auto& pill = b.Pill(name, parent, pos, size, color).gameObject();
    // For a 200 x 60 pill the coin is 39.6 wide and centred at -64.2. The text then starts at
    // -36.4 and is 124.4 wide, ending at 88, which is 12 short of the right edge.
    const float coin = size.y * 0.66f;
    const float left = -size.x * 0.5f + coin * 0.5f + 16.0f;
    auto& disc = b.Box("Coin", pill, glm::vec2(left, 0.0f), glm::vec2(coin), s.accent).gameObject();
    b.Label("CoinMark", disc, glm::vec2(0.0f), glm::vec2(coin), "$", coin * 0.7f, s.text, true);
    const float textLeft = left + coin * 0.5f + 8.0f;
    const float width = size.x * 0.5f - 12.0f - textLeft;
    return b.Label(name + "Text", pill, glm::vec2(textLeft + width * 0.5f, 0.0f), glm::vec2(width, size.y), "0",
                   fontSize, textColor, true);
}

}  // namespace hud
