// The seats' cards on the gameplay panel, one per contestant (the player
// first): name, score and the progress grid, with the spot over the question
// where each answer's mark lands before it flies into the grid.
#include <algorithm>

#include <fmt/format.h>

#include "assembly/designer_fields.h"
#include "assembly/hud/hud_parts.h"
#include "scene_helpers/hud_row_layout.h"
#include "assembly/studio/studio_builder.h"
#include "match/player_script.h"

namespace hud {

namespace {

using SeatFields = DesignerFields<PlayerScript>;
// A bot's thinking cue (the player's card has none).
const SeatFields kThinkingFields{"hud", "seats", {{"thinkingPulseTime", &PlayerScript::thinkingPulseTime, {0.05, 5}}}};

glm::vec4 CardColour(const Content& c, size_t i) { return c.Color("hud", fmt::format("seats/colors/{}", i)); }

// Where a question's mark lands over the contestant of card i: the card's x
// and `seats/answerSpotY`, unless `seats/answerSpots` places it.
glm::vec2 AnswerSpot(const Content& c, size_t i, float x) {
    const glm::vec2 fallback(x, c.Float("hud", "seats/answerSpotY"));
    return c.Vec2("hud", fmt::format("seats/answerSpots/{}", i), fallback);
}

void SeatCard(Builder& b, engine::GameObject& panel, PlayerScript& seat, size_t i, size_t colour, float x,
              engine::GameObject& cellTemplate) {
    const auto& c = b.content();
    const Style& s = b.style();
    const float y = c.Float("hud", "seats/y");
    const glm::vec2 size = c.Vec2("hud", "seats/cardSize");
    // A bot's thinking cue: a frame around its card, pulsing until it buzzes
    // (drawn before the card, so only its rim shows).
    engine::GameObject* cue = nullptr;
    if (!seat.isPlayer) {
        const float rim = c.Float("hud", "seats/thinkingRim");
        cue = &b.Box(fmt::format("SeatThinking{}", i), panel, glm::vec2(x, y), size + glm::vec2(2.0f * rim),
                     c.Color("hud", "seats/thinkingColor"))
                   .gameObject();
        cue->SetActive(false);
    }
    auto& card = b.Pill(fmt::format("SeatCard{}", i), panel, glm::vec2(x, y), size, CardColour(c, colour)).gameObject();

    const std::string name = seat.isPlayer ? c.String("hud", "seats/playerLabel") : "";
    // Name on top; score and grid side by side below it.
    const float top = size.y * 0.5f - 34.0f, bottom = -size.y * 0.25f + 4.0f;
    auto& nameText = b.Label(fmt::format("SeatName{}", i), card, glm::vec2(0.0f, top), glm::vec2(size.x - 20.0f, 50.0f),
                             name, s.fontSmall, s.textLight, true);
    const float scoreW = 90.0f;
    auto& score = b.Label(fmt::format("SeatScore{}", i), card, glm::vec2(-size.x * 0.5f + 10.0f + scoreW * 0.5f, bottom),
                          glm::vec2(scoreW, 70.0f), "0", c.Float("hud", "seats/scoreFontSize"), s.textLight, true);
    const float gridW = size.x - scoreW - 30.0f;
    auto& grid = b.Rect(fmt::format("SeatGrid{}", i), card, glm::vec2(size.x * 0.5f - 10.0f - gridW * 0.5f, bottom),
                        glm::vec2(gridW, 50.0f));
    MarksRow(b, grid, "seats").maxWidth = gridW - c.Float("hud", "seats/cellSize");
    auto& spot = b.Rect(fmt::format("SeatAnswerSpot{}", i), panel, AnswerSpot(c, i, x), glm::vec2(10.0f));

    SeatHudParts parts;
    parts.score = &score;
    parts.grid = &grid;
    parts.gridCell = &cellTemplate;
    parts.answerSpot = &spot;
    if (!seat.isPlayer) parts.cardName = &nameText;
    BindSeatHud(seat, parts);
    if (cue) {
        seat.thinkingCue = cue;
        kThinkingFields.Read(c, seat);
    }
}

}  // namespace

void BindSeatHud(PlayerScript& seat, const SeatHudParts& parts) {
    if (parts.titleName) seat.playerChangeText = parts.titleName;
    if (parts.titleRank) seat.rankTextUI = parts.titleRank;
    if (parts.cardName) seat.namePlayerUI = parts.cardName;
    if (parts.score) seat.scoreText = parts.score;
    if (parts.grid) seat.parentGridScore = parts.grid;
    if (parts.gridCell) seat.element = parts.gridCell;
    if (parts.answerSpot) seat.posInfoAnswer = parts.answerSpot;
}

void BuildSeatBar(Builder& b, engine::GameObject& panel, const Studio& studio, Hud&) {
    // Cards in the order the contestants stand on screen, left to right, so
    // each card and its mark sit under their own contestant.
    const auto original = Seats(studio);
    auto seats = original;
    std::stable_sort(seats.begin(), seats.end(), [](const PlayerScript* a, const PlayerScript* b) {
        return a->transform().position().x < b->transform().position().x;
    });
    auto& cell = GridCellTemplate(b, "GridCell", b.content().Float("hud", "seats/cellSize"),
                                  b.content().Color("hud", "seats/cellSlot"));
    const float step = b.content().Float("hud", "seats/cardStep");
    for (size_t i = 0; i < seats.size(); ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(seats.size() - 1) * 0.5f) * step;
        // Each contestant keeps its colour wherever its card stands.
        const size_t colour = std::find(original.begin(), original.end(), seats[i]) - original.begin();
        SeatCard(b, panel, *seats[i], i, colour, x, cell);
    }
}

}  // namespace hud
