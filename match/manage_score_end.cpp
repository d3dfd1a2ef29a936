#include "match/manage_score_end.h"

#include <charconv>
#include <string>

#include "match/game_manager.h"
#include "match/player_script.h"
#include "platform/engine.h"
#include "platform/saturate.h"
#include "platform/tween.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"

using engine::Tweens;

engine::Ref<ManageScoreEnd> ManageScoreEnd::instance;

namespace {
constexpr float kRankUpDelay = 1.5f;
constexpr float kRankPopTime = 0.1f;

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

void SetColor(engine::Text* text, const glm::vec4& color) {
    if (text) text->color = color;
}

// The shown rank; a text that is not a number counts as 0.
int ReadNumber(const std::string& s) {
    int value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}
}  // namespace

ManageScoreEnd::ManageScoreEnd() { Expose("IncrementRank", &ManageScoreEnd::IncrementRank); }

void ManageScoreEnd::Awake() { instance = this; }

void ManageScoreEnd::Init(int count) {
    BuildRow(parentScorePlayer.get(), elementListPlayer, count);
    BuildRow(parentScoreOpponent.get(), elementListOpponent, count);
}

void ManageScoreEnd::BuildRow(engine::GameObject* parent, std::vector<engine::Ref<ElementGrid>>& row, int count) {
    if (!elementScore) return;
    for (int i = 0; i < count; ++i) {
        auto& copy = engine::Instantiate(*elementScore, parent);
        auto* cell = copy.GetComponent<ElementGrid>();
        if (!cell) continue;
        cell->Init();
        row.push_back(cell);
    }
}

void ManageScoreEnd::SetScore(int index, State statePlayer, State stateOpponent) {
    if (index < 0) return;
    const auto i = static_cast<size_t>(index);
    if (i < elementListPlayer.size() && elementListPlayer[i]) elementListPlayer[i]->SetState(statePlayer);
    if (i < elementListOpponent.size() && elementListOpponent[i]) elementListOpponent[i]->SetState(stateOpponent);
}

void ManageScoreEnd::InitScoreEnd(int scorePlayer, int scoreOpponent) {
    SetText(scorePlayerText.get(), std::to_string(scorePlayer));
    SetText(scoreOpponentText.get(), std::to_string(scoreOpponent));
    if (auto* gm = GameManager::instance.get()) {
        if (gm->player) SetText(rankPlayer.get(), std::to_string(gm->player->rankPlayer));
        if (!gm->opponent.empty() && gm->opponent[0])
            SetText(rankOpponent.get(), std::to_string(gm->opponent[0]->rankPlayer));
    }

    // A tie goes to the player, as in the director's choice of winner.
    const bool opponentWins = scoreOpponent > scorePlayer;
    SetColor(opponentWins ? nameOpponent.get() : namePlayer.get(), colorWin);
    SetColor(opponentWins ? scoreOpponentText.get() : scorePlayerText.get(), colorWin);

    engine::GameObject* anchor = opponentWins ? crownOpponent.get() : crownPlayer.get();
    if (crown && anchor) {
        crown->SetParent(anchor);
        crown->transform().localPosition = glm::vec3(0.0f);
    }
    textScore = opponentWins ? rankOpponent : rankPlayer;
    arrowCurrent = opponentWins ? arrowUpOpponent : arrowUpPlayer;

    Invoke("IncrementRank", kRankUpDelay);
    if (parentScore) parentScore->SetActive(true);
}

void ManageScoreEnd::IncrementRank() {
    if (!textScore) return;
    auto& label = textScore->gameObject();
    engine::Ref<ManageScoreEnd> self(this);
    Tweens::Scale(label, label.transform().localScale * 1.4f, kRankPopTime).SetOnComplete([self] {
        if (self) self->ShowRankUp();
    });
}

// Only the shown rank changes; storing the rank is the seat's business.
void ManageScoreEnd::ShowRankUp() {
    VibrationManager::VibrateMedium(cue::RankUp);
    if (!textScore) return;
    textScore->text = std::to_string(engine::SaturatingAdd(ReadNumber(textScore->text), 1));
    Tweens::Scale(textScore->gameObject(), glm::vec3(1.0f), kRankPopTime);
    if (arrowCurrent) Tweens::Scale(*arrowCurrent, glm::vec3(1.0f), kRankPopTime);
}
