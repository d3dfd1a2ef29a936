// The results board of a normal match, drawn over the end panels: one row per
// contestant (the player first, then the bots in seat order), each with name,
// rank (and its rank-up arrow), a row of per-question marks and the score;
// the crown sits on the winner's row.
#include <string>

#include "assembly/designer_fields.h"
#include "assembly/game_identity.h"
#include "assembly/hud/hud_parts.h"
#include "scene_helpers/hud_row_layout.h"
#include "assembly/studio/studio_builder.h"
#include "match/manage_score_end.h"
#include "match/player_script.h"

namespace hud {

namespace {

using BoardFields = DesignerFields<ManageScoreEnd>;
const BoardFields kBoardFields{"hud", "board", {{"colorWin", BoardFields::Color(&ManageScoreEnd::colorWin)}}};

ManageScoreEnd::Row BoardRow(Builder& b, engine::GameObject& card, const std::string& who, float y,
                             const std::string& name) {
    const auto& c = b.content();
    const Style& s = b.style();
    ManageScoreEnd::Row row;
    row.name = b.Label("ResultName" + who, card, glm::vec2(-250.0f, y + 36.0f), glm::vec2(420.0f, 64.0f), name,
                       s.fontLabel + 4.0f, s.text, true);
    auto& badge = b.Pill("ResultRankBadge" + who, card, glm::vec2(-340.0f, y - 36.0f), glm::vec2(200.0f, 60.0f),
                         s.accent).gameObject();
    b.Label("RankCaption", badge, glm::vec2(-42.0f, 0.0f), glm::vec2(100.0f, 54.0f),
            c.String("hud", "board/rankCaption"), s.fontSmall - 6.0f, s.text, true);
    row.rank = b.Label("ResultRank" + who, badge, glm::vec2(50.0f, 0.0f), glm::vec2(84.0f, 54.0f), "1", s.fontLabel,
                       s.text, true);
    auto& arrow = b.Pill("RankUpArrow" + who, card, glm::vec2(-195.0f, y - 36.0f), glm::vec2(76.0f, 60.0f), s.play)
                      .gameObject();
    b.Label("Text", arrow, glm::vec2(0.0f), glm::vec2(70.0f, 54.0f), c.String("hud", "board/rankUpText"),
            s.fontSmall, s.textLight, true);
    SetScale(arrow, 0.0f);  // shown by the rank-up
    row.arrow = arrow;
    row.crownSpot = b.Rect("CrownSpot" + who, card, glm::vec2(-75.0f, y - 36.0f), glm::vec2(10.0f));
    auto& marks = b.Rect("ResultMarks" + who, card, glm::vec2(170.0f, y), glm::vec2(300.0f, 70.0f));
    MarksRow(b, marks, "board").maxWidth = 290.0f;
    row.marks = marks;
    row.score = b.Label("ResultScore" + who, card, glm::vec2(400.0f, y), glm::vec2(120.0f, 120.0f), "0",
                        s.fontTitle * 0.8f, s.text, true);
    return row;
}

}  // namespace

void BuildResultsBoard(Builder& b, engine::GameObject& canvas, const Studio& studio, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& root = b.Rect("ResultsBoard", canvas, glm::vec2(0.0f), game::kReferenceResolution);
    auto& board = root.AddComponent<ManageScoreEnd>();
    hud.resultsBoard = board;
    const int count = 1 + static_cast<int>(studio.opponents.size());
    const float rowHeight = c.Float("hud", "board/rowHeight");
    const glm::vec2 size(960.0f, 150.0f + rowHeight * count);
    auto& view = b.Rect("ResultsBoardView", root, c.Vec2("hud", "board/position"), size);
    b.Pill("ResultsCard", view, glm::vec2(0.0f), size, s.card);
    b.Label("ResultsTitle", view, glm::vec2(0.0f, size.y * 0.5f - 55.0f), glm::vec2(900.0f, 90.0f),
            c.String("hud", "board/title"), s.fontHeading * 0.8f, s.cardOutline, true);

    // The player's row first, then one per bot; the bots' names come at the reveal.
    const float top = size.y * 0.5f - 110.0f - rowHeight * 0.5f;
    for (int i = 0; i < count; ++i) {
        const std::string who = i == 0 ? "Player" : "Bot" + std::to_string(i);
        board.rows.push_back(BoardRow(b, view, who, top - rowHeight * i, i == 0 ? PlayerScript::SavedName() : ""));
    }
    kBoardFields.Read(c, board);
    board.elementScore = GridCellTemplate(b, "ResultCell", c.Float("hud", "board/cellSize"),
                                          c.Color("hud", "board/cellSlot"));

    auto& crown = b.Pill("Crown", *board.rows[0].crownSpot, glm::vec2(0.0f), glm::vec2(150.0f, 52.0f), s.accent)
                      .gameObject();
    b.Label("Text", crown, glm::vec2(0.0f), glm::vec2(140.0f, 46.0f), c.String("hud", "board/crownText"),
            s.fontSmall - 6.0f, s.text, true);
    board.crown = crown;

    board.parentScore = view;
    view.SetActive(false);  // filled and shown at the end of a normal match
}

}  // namespace hud
