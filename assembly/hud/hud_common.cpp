#include "assembly/designer_fields.h"
#include "assembly/hud/hud_parts.h"
#include "assembly/studio/studio_builder.h"
#include "match/element_grid.h"
#include "match/player_script.h"
#include "scene_helpers/hud_row_layout.h"

namespace hud {

std::vector<PlayerScript*> Seats(const Studio& studio) {
    std::vector<PlayerScript*> seats;
    if (studio.player) seats.push_back(studio.player.get());
    for (auto& bot : studio.opponents)
        if (bot) seats.push_back(bot.get());
    return seats;
}

namespace {

// A mark that frames what it lands on: a coloured border, and a badge with a
// tick or a cross at the bottom, so the verdict never rests on colour alone
// and, spawned big over a contestant, the face stays in view.
engine::GameObject& FrameMark(Builder& b, engine::GameObject& cell, const std::string& name, float size, glm::vec4 color,
                              const std::string& glyph) {
    auto& mark = b.Rect(name, cell, glm::vec2(0.0f), glm::vec2(size));
    const float border = size * 0.14f;
    const float half = (size - border) * 0.5f;
    b.Box("Top", mark, glm::vec2(0.0f, half), glm::vec2(size, border), color);
    b.Box("Bottom", mark, glm::vec2(0.0f, -half), glm::vec2(size, border), color);
    b.Box("Left", mark, glm::vec2(-half, 0.0f), glm::vec2(border, size), color);
    b.Box("Right", mark, glm::vec2(half, 0.0f), glm::vec2(border, size), color);
    if (glyph.empty()) {
        b.Box("Fill", mark, glm::vec2(0.0f), glm::vec2(size - 2.0f * border), color);
        return mark;
    }
    // The badge sits on the bottom edge, under the contestant's chin. Its
    // glyph is laid out big and shrunk, so it stays sharp when the mark lands
    // several times its cell size.
    const float badge = size * 0.4f, sharp = 6.0f;
    auto& disc = b.Pill("Badge", mark, glm::vec2(0.0f, -size * 0.5f), glm::vec2(badge), color);
    auto& label = b.Label("Glyph", disc.gameObject(), glm::vec2(0.0f), glm::vec2(badge * sharp), glyph,
                          badge * 0.8f * sharp, glm::vec4(1.0f), true);
    SetScale(label.gameObject(), 1.0f / sharp);
    // Settled in its cell, the mark fills it with a glyph as big as the cell:
    // the framing badge alone is unreadable at a cell's size.
    auto& settled = b.Box(ElementGrid::kSettledName, mark, glm::vec2(0.0f), glm::vec2(size), color).gameObject();
    auto& big = b.Label("Glyph", settled, glm::vec2(0.0f), glm::vec2(size * sharp), glyph, size * 0.8f * sharp,
                        glm::vec4(1.0f), true);
    SetScale(big.gameObject(), 1.0f / sharp);
    SetScale(settled, 0.0f);
    return mark;
}

using GridFields = DesignerFields<ElementGrid>;
const GridFields kGridFields{"hud", "marks", {{"spawnScale", &ElementGrid::spawnScale, {0.1, 40.0}}}};
// One table for the seats' grids and the results board's rows.
using RowFields = DesignerFields<HudRowLayout>;
const RowFields kMarksRowFields{"hud", "", {{"cellSpacing", &HudRowLayout::spacing}}};

}  // namespace

HudRowLayout& MarksRow(Builder& b, engine::GameObject& o, const std::string& section) {
    auto& row = o.AddComponent<HudRowLayout>();
    kMarksRowFields.Read(b.content(), section, row);
    return row;
}

engine::GameObject& GridCellTemplate(Builder& b, const std::string& name, float size, glm::vec4 slotColor) {
    const auto& c = b.content();
    auto& cell = b.Template(name, glm::vec2(size));
    auto& slot = cell.AddComponent<engine::Image>();
    slot.color = slotColor;
    slot.raycastTarget = false;
    auto& grid = cell.AddComponent<ElementGrid>();
    kGridFields.Read(c, grid);
    struct Mark {
        ElementGrid::State state;
        const char* key;
        const char* glyph;
    };
    const Mark marks[] = {{ElementGrid::State::current, "marks/current", ""},
                          {ElementGrid::State::validate, "marks/right", "\u2713"},
                          {ElementGrid::State::wrong, "marks/wrong", "\u2717"}};
    for (const Mark& m : marks) {
        auto& marker = FrameMark(b, cell, ElementGrid::StateName(m.state), size, c.Color("hud", m.key), m.glyph);
        grid.listState.push_back({m.state, &marker});
    }
    return cell;
}

engine::Text& CoinAmount(Builder& b, engine::GameObject& parent, const std::string& name, glm::vec2 pos,
                         glm::vec2 size, glm::vec4 color, glm::vec4 textColor, float fontSize, const std::string& caption) {
    const Style& s = b.style();
    auto& pill = b.Pill(name, parent, pos, size, color).gameObject();
    const float coin = size.y * 0.66f;
    const float left = -size.x * 0.5f + coin * 0.5f + 16.0f;
    auto& disc = b.Box("Coin", pill, glm::vec2(left, 0.0f), glm::vec2(coin), s.accent).gameObject();
    b.Label("CoinMark", disc, glm::vec2(0.0f), glm::vec2(coin), "$", coin * 0.7f, s.text, true);
    const float textLeft = left + coin * 0.5f + 8.0f;
    float right = size.x * 0.5f - 12.0f;
    if (!caption.empty()) {
        // What the amount is, at the pill's right end.
        const float captionW = size.x * 0.34f;
        b.Label(name + "Caption", pill, glm::vec2(right - captionW * 0.5f, 0.0f), glm::vec2(captionW, size.y), caption,
                s.fontSmall - 6.0f, s.textLight, true);
        right -= captionW;
    }
    const float width = right - textLeft;
    return b.Label(name + "Text", pill, glm::vec2(textLeft + width * 0.5f, 0.0f), glm::vec2(width, size.y), "0",
                   fontSize, textColor, true);
}

// A key lying on its side, from boxes: a square ring (four sides, so what is
// behind shows through the hole), the shaft through the icon's centre and two
// teeth under the shaft's end.
engine::GameObject& KeyIcon(Builder& b, engine::GameObject& parent, const std::string& name, glm::vec2 pos,
                            float size, glm::vec4 color) {
    auto& key = b.Rect(name, parent, pos, glm::vec2(size));
    const float ring = size * 0.44f, side = size * 0.12f, ringX = -size * 0.28f;
    const float edge = (ring - side) * 0.5f;
    b.Box("RingTop", key, {ringX, edge}, {ring, side}, color);
    b.Box("RingBottom", key, {ringX, -edge}, {ring, side}, color);
    b.Box("RingLeft", key, {ringX - edge, 0.0f}, {side, ring}, color);
    b.Box("RingRight", key, {ringX + edge, 0.0f}, {side, ring}, color);
    const float shaftFrom = ringX + ring * 0.5f, shaftTo = size * 0.48f, shaft = size * 0.14f;
    b.Box("Shaft", key, {(shaftFrom + shaftTo) * 0.5f, 0.0f}, {shaftTo - shaftFrom, shaft}, color);
    const glm::vec2 tooth{size * 0.09f, size * 0.16f};
    const float toothY = -(shaft + tooth.y) * 0.5f;
    b.Box("ToothOuter", key, {shaftTo - tooth.x * 0.5f, toothY}, tooth, color);
    b.Box("ToothInner", key, {shaftTo - tooth.x * 2.0f, toothY}, tooth, color);
    return key;
}

}  // namespace hud
