// The results board of a normal match, drawn over the end panels: the player
// against the first bot, each with name, rank (and its rank-up arrow), a row
// of per-question marks and the score; the crown sits on the winner's side.
#include <string>

#include "assembly/game_identity.h"
#include "assembly/hud/hud_parts.h"
#include "scene_helpers/hud_row_layout.h"
#include "match/manage_score_end.h"
#include "match/player_script.h"
#include "platform/player_prefs.h"

namespace hud {

namespace {

struct Side {
    engine::Text* name = nullptr;
    engine::Text* rank = nullptr;
    engine::Text* score = nullptr;
    engine::GameObject* arrow = nullptr;
    engine::GameObject* marks = nullptr;
    engine::GameObject* crownSpot = nullptr;
};

Side BoardSide(Builder& b, engine::GameObject& card, const std::string& who, float y, const std::string& name) {
    const auto& c = b.content();
    const Style& s = b.style();
    Side side;
    side.name = &b.Label("ResultName" + who, card, glm::vec2(-250.0f, y + 40.0f), glm::vec2(400.0f, 70.0f), name,
                         s.fontLabel + 4.0f, s.text, true);
    side.crownSpot = &b.Rect("CrownSpot" + who, card, glm::vec2(-250.0f, y + 95.0f), glm::vec2(10.0f));
    auto& badge = b.Pill("ResultRankBadge" + who, card, glm::vec2(-290.0f, y - 40.0f), glm::vec2(220.0f, 66.0f), s.accent)
                      .gameObject();
    b.Label("RankCaption", badge, glm::vec2(-45.0f, 0.0f), glm::vec2(110.0f, 60.0f),
            c.String("hud", "board/rankCaption"), s.fontSmall - 6.0f, s.text, true);
    side.rank = &b.Label("ResultRank" + who, badge, glm::vec2(55.0f, 0.0f), glm::vec2(90.0f, 60.0f), "1", s.fontLabel,
                         s.text, true);
    auto& arrow = b.Pill("RankUpArrow" + who, card, glm::vec2(-130.0f, y - 40.0f), glm::vec2(76.0f, 66.0f), s.play)
                      .gameObject();
    b.Label("Text", arrow, glm::vec2(0.0f), glm::vec2(76.0f, 60.0f), c.String("hud", "board/rankUpText"),
            s.fontSmall, s.textLight, true);
    SetScale(arrow, 0.0f);  // shown by the rank-up
    side.arrow = &arrow;
    auto& marks = b.Rect("ResultMarks" + who, card, glm::vec2(140.0f, y), glm::vec2(380.0f, 70.0f));
    auto& row = marks.AddComponent<HudRowLayout>();
    row.spacing = c.Float("hud", "board/cellSpacing");
    row.maxWidth = 330.0f;
    side.marks = &marks;
    side.score = &b.Label("ResultScore" + who, card, glm::vec2(390.0f, y), glm::vec2(140.0f, 120.0f), "0",
                          s.fontTitle * 0.8f, s.text, true);
    return side;
}

}  // namespace

void BuildResultsBoard(Builder& b, engine::GameObject& canvas, Hud& hud) {
    const auto& c = b.content();
    const Style& s = b.style();
    auto& root = b.Rect("ResultsBoard", canvas, glm::vec2(0.0f), game::kReferenceResolution);
    auto& board = root.AddComponent<ManageScoreEnd>();
    hud.resultsBoard = board;
    // Tall enough that the winner tag over the opponent's name stays clear of
    // the player's rank.
    const glm::vec2 size(960.0f, 620.0f);
    auto& view = b.Rect("ResultsBoardView", root, c.Vec2("hud", "board/position"), size);
    b.Pill("ResultsCard", view, glm::vec2(0.0f), size, s.card);
    b.Label("ResultsTitle", view, glm::vec2(0.0f, size.y * 0.5f - 55.0f), glm::vec2(900.0f, 90.0f),
            c.String("hud", "board/title"), s.fontHeading * 0.8f, s.cardOutline, true);

    const std::string playerName = PlayerScript::SavedName();
    const Side player = BoardSide(b, view, "Player", 70.0f, playerName);
    const Side opponent = BoardSide(b, view, "Opponent", -185.0f, "");
    board.namePlayer = player.name;
    board.nameOpponent = opponent.name;
    board.scorePlayerText = player.score;
    board.scoreOpponentText = opponent.score;
    board.rankPlayer = player.rank;
    board.rankOpponent = opponent.rank;
    board.arrowUpPlayer = player.arrow;
    board.arrowUpOpponent = opponent.arrow;
    board.parentScorePlayer = player.marks;
    board.parentScoreOpponent = opponent.marks;
    board.crownPlayer = player.crownSpot;
    board.crownOpponent = opponent.crownSpot;
    board.colorWin = c.Color("hud", "board/colorWin");
    board.elementScore = GridCellTemplate(b, "ResultCell", c.Float("hud", "board/cellSize"),
                                          c.Color("hud", "board/cellSlot"));

    auto& crown = b.Pill("Crown", *player.crownSpot, glm::vec2(0.0f), glm::vec2(180.0f, 56.0f), s.accent).gameObject();
    b.Label("Text", crown, glm::vec2(0.0f), glm::vec2(170.0f, 50.0f), c.String("hud", "board/crownText"),
            s.fontSmall - 4.0f, s.text, true);
    board.crown = crown;

    board.parentScore = view;
    view.SetActive(false);  // filled and shown at the end of a normal match
}

}  // namespace hud
