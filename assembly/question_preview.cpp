/*
 * Waits until both the game manager and the question bank exist, then acts once: it searches the
 * list for the place that holds the wanted record, saves that place as the cursor and starts the
 * match. A miss logs an error and starts nothing.
 */
#include "assembly/question_preview.h"

#include <fmt/format.h>

#include "match/game_manager.h"
#include "match/question_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"

void QuestionPreview::Update() {
    GameManager* gm = GameManager::instance.get();
    QuestionManager* bank = QuestionManager::instance.get();
    if (!gm || !bank) return;
    const auto& list = bank->ListQuestionUS;
    int position = -1;
    for (size_t i = 0; i < list.size() && position < 0; ++i)
        if (list.Index(i) == record) position = static_cast<int>(i);
    if (position < 0) {
        engine::Log::Error(fmt::format("--question {}: the question list has no such question ({} questions)",
                                       record + 1, list.size()));
    } else {
        engine::PlayerPrefs::SetInt(GameManager::kQuestionIndexKey, position);
        gm->StartGame();
    }
    engine::Destroy(gameObject());
}
