/*
 * Fills and animates the end-of-match board from data handed to it. Init has to run before
 * SetScore, because it creates the cells that SetScore marks, one column per question.
 * InitScoreEnd then writes the totals, moves the crown and, when there is a rank to raise, starts
 * a timed chain: IncrementRank swells the rank text, and ShowRankUp swaps the number at the peak.
 * The chain works from textScore, arrowCurrent and rankAfter_, which InitScoreEnd sets beforehand.
 */
#include "match/manage_score_end.h"

#include <string>

#include "platform/engine.h"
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
}  // namespace

// Invoke finds the method by this string, so it must stay the same as the one passed in
// InitScoreEnd.
ManageScoreEnd::ManageScoreEnd() { Expose("IncrementRank", &ManageScoreEnd::IncrementRank); }

void ManageScoreEnd::Awake() { instance = this; }

void ManageScoreEnd::Init(int count) {
    for (Row& row : rows) BuildRow(row, count);
}

// Cells are appended in creation order, so the position in row.cells is the question index
// SetScore receives. A copy without an ElementGrid gets no entry.
void ManageScoreEnd::BuildRow(Row& row, int count) {
    if (!elementScore) return;
    for (int i = 0; i < count; ++i) {
        auto& copy = engine::Instantiate(*elementScore, row.marks.get());
        auto* cell = copy.GetComponent<ElementGrid>();
        if (!cell) continue;
        cell->Init();
        row.cells.push_back(cell);
    }
}

void ManageScoreEnd::SetName(int row, const std::string& name) {
    if (row >= 0 && row < static_cast<int>(rows.size())) SetText(rows[row].name.get(), name);
}

// Writes one column: states[0] goes to the first row, states[1] to the second. Surplus states or
// rows are ignored, as is an index past the cells built.
void ManageScoreEnd::SetScore(int index, const std::vector<State>& states) {
    if (index < 0) return;
    const auto i = static_cast<size_t>(index);
    for (size_t r = 0; r < rows.size() && r < states.size(); ++r)
        if (i < rows[r].cells.size() && rows[r].cells[i]) rows[r].cells[i]->SetState(states[r]);
}

void ManageScoreEnd::InitScoreEnd(const Outcome& outcome) {
    // Each list is bounded separately, so a short one leaves the remaining labels as they were.
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r < outcome.scores.size()) SetText(rows[r].score.get(), std::to_string(outcome.scores[r]));
        if (r < outcome.ranks.size()) SetText(rows[r].rank.get(), std::to_string(outcome.ranks[r]));
    }
    if (outcome.winner >= 0 && outcome.winner < static_cast<int>(rows.size())) {
        Row& win = rows[outcome.winner];
        SetColor(win.name.get(), colorWin);
        SetColor(win.score.get(), colorWin);
        if (crown && win.crownSpot) {
            crown->SetParent(win.crownSpot.get());
            crown->transform().localPosition = glm::vec3(0.0f);
        }
    }
    // Only a won match raises the rank, and only the player's is stored.
    rankAfter_ = outcome.rankAfter;
    // -1 means no rank-up, so the labels stay as just written. Row 0 is the player's.
    if (rankAfter_ >= 0 && !rows.empty()) {
        textScore = rows[0].rank;
        arrowCurrent = rows[0].arrow;
        Invoke("IncrementRank", kRankUpDelay);
    }
    if (parentScore) parentScore->SetActive(true);
}

void ManageScoreEnd::IncrementRank() {
    if (!textScore || rankAfter_ < 0) return;
    auto& label = textScore->gameObject();
    // The callback runs after the tween, when the board may be gone, hence the Ref tested inside
    // it.
    engine::Ref<ManageScoreEnd> self(this);
    Tweens::Scale(label, label.transform().localScale * 1.4f, kRankPopTime).SetOnComplete([self] {
        if (self) self->ShowRankUp();
    });
}

// Runs at the top of the swell, so the number changes while the label is largest. The label then
// returns to scale 1 as the arrow grows to it.
void ManageScoreEnd::ShowRankUp() {
    VibrationManager::VibrateMedium(cue::RankUp);
    if (!textScore) return;
    textScore->text = std::to_string(rankAfter_);
    Tweens::Scale(textScore->gameObject(), glm::vec3(1.0f), kRankPopTime);
    if (arrowCurrent) Tweens::Scale(*arrowCurrent, glm::vec3(1.0f), kRankPopTime);
}
