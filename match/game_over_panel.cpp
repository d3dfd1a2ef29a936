/*
 * Fills in the lost-match view: a league match only swaps the views, while a normal one also
 * writes the amount and grows the restart button in.
 */
#include "match/game_over_panel.h"

#include <string>

#include "platform/tween.h"

namespace {
constexpr float kRestartShowDelay = 3.0f;
constexpr float kRestartShowTime = 0.2f;
}  // namespace

void GameOver_Panel::Init(bool isLeague, int amount) {
    if (NormalGO) NormalGO->SetActive(!isLeague);
    if (LeagueGO) LeagueGO->SetActive(isLeague);
    if (isLeague) return;
    if (amountCurrency) amountCurrency->text = std::to_string(amount);
    if (amountView) amountView->SetActive(static_cast<bool>(payButton));
    // Stays at its designed scale 0 for 3 seconds, then overshoots slightly.
    if (RestartButton)
        engine::Tweens::Scale(*RestartButton, glm::vec3(1.0f), kRestartShowTime)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(kRestartShowDelay);
}
