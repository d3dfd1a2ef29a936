#pragma once
// ManageScoreEnd: the results board of a normal match, one row per
// contestant (the player first, then the bots in seat order): name, rank
// (with its rank-up arrow), a row of per-question marks and the score. The
// real winner's row is coloured and carries the crown; after a won match the
// player's rank counts up to the rank the match stored.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "match/element_grid.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui.h"

class ManageScoreEnd : public engine::Behaviour<ManageScoreEnd> {
public:
    using State = ElementGrid::State;

    struct Row {
        engine::Ref<engine::Text> name;  // written by its seat
        engine::Ref<engine::Text> rank;
        engine::Ref<engine::Text> score;
        engine::Ref<engine::GameObject> arrow;      // the rank-up arrow, at scale 0 until it rises
        engine::Ref<engine::GameObject> crownSpot;  // where the crown sits on this row
        engine::Ref<engine::GameObject> marks;      // parent of the row's cells
        std::vector<engine::Ref<ElementGrid>> cells;
    };

    // The end of a match as the director decided it, one entry per row.
    struct Outcome {
        std::vector<int> scores;
        std::vector<int> ranks;  // shown as they were during the match
        int winner = 0;          // the row of the director's winner
        int rankAfter = -1;      // the player's stored rank after a won match; -1: no rank-up
    };

    ManageScoreEnd();

    static engine::Ref<ManageScoreEnd> instance;

    std::vector<Row> rows;
    engine::Ref<engine::GameObject> crown;
    glm::vec4 colorWin{1.0f, 0.84f, 0.0f, 1.0f};
    engine::Ref<engine::GameObject> parentScore;
    engine::Ref<engine::GameObject> elementScore;  // template holding an ElementGrid
    engine::Ref<engine::Text> textScore;           // the player's rank text, while it counts up
    engine::Ref<engine::GameObject> arrowCurrent;  // the player's arrow, idem

    void Awake() override;

    void Init(int count);
    void SetName(int row, const std::string& name);
    // The marks of one question, one state per row.
    void SetScore(int index, const std::vector<State>& states);
    void InitScoreEnd(const Outcome& outcome);
    // Run by name 1.5 s after InitScoreEnd when the player won: the shown
    // rank becomes the stored one.
    void IncrementRank();

private:
    void BuildRow(Row& row, int count);
    void ShowRankUp();
    int rankAfter_ = -1;
};
