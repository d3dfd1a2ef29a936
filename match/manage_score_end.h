#pragma once
// ManageScoreEnd: the results board of a normal match, player against the
// first bot: names, scores, ranks, a row of per-question marks for each side,
// the winner's crown and the rank-up animation.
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

    ManageScoreEnd();

    static engine::Ref<ManageScoreEnd> instance;

    engine::Ref<engine::Text> namePlayer;    // written by the seats, not the board
    engine::Ref<engine::Text> nameOpponent;  // written by the seats, not the board
    engine::Ref<engine::Text> scorePlayerText;
    engine::Ref<engine::Text> scoreOpponentText;
    engine::Ref<engine::Text> rankPlayer;
    engine::Ref<engine::Text> rankOpponent;
    engine::Ref<engine::GameObject> crown;
    engine::Ref<engine::GameObject> crownPlayer;
    engine::Ref<engine::GameObject> crownOpponent;
    glm::vec4 colorWin{1.0f, 0.84f, 0.0f, 1.0f};
    engine::Ref<engine::GameObject> parentScore;
    engine::Ref<engine::GameObject> elementScore;  // template holding an ElementGrid
    std::vector<engine::Ref<ElementGrid>> elementListPlayer;
    std::vector<engine::Ref<ElementGrid>> elementListOpponent;
    engine::Ref<engine::GameObject> parentScorePlayer;
    engine::Ref<engine::GameObject> parentScoreOpponent;
    engine::Ref<engine::Text> textScore;  // the winner's rank text, set at the end
    engine::Ref<engine::GameObject> arrowUpPlayer;
    engine::Ref<engine::GameObject> arrowUpOpponent;
    engine::Ref<engine::GameObject> arrowCurrent;  // the winner's arrow, set at the end

    void Awake() override;

    void Init(int count);
    void SetScore(int index, State statePlayer, State stateOpponent);
    void InitScoreEnd(int scorePlayer, int scoreOpponent);
    // Run by name 1.5 s after InitScoreEnd: the winner's shown rank rises by one.
    void IncrementRank();

private:
    void BuildRow(engine::GameObject* parent, std::vector<engine::Ref<ElementGrid>>& row, int count);
    void ShowRankUp();
};
