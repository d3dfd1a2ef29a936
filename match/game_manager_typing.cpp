// The typed question: keys typed on a physical keyboard build the word in
// capitals; the comparison with the good answer ignores case only.
#include <algorithm>
#include <cctype>

#include "match/element_grid.h"
#include "match/game_manager.h"
#include "match/qa.h"
#include "match/player_script.h"
#include "platform/input.h"
#include "platform/random.h"
#include "screens/manage_keyboard.h"

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
void ShowWord(const std::string& word) {
    if (ManageKeyboard::instance) ManageKeyboard::instance->SetText(word);
}
}  // namespace

// Keys are read as held, so a key still down when another goes down counts again.
void GameManager::HandleTypedKeys() {
    for (engine::KeyCode key : engine::AllKeyCodes()) {
        if (!engine::Input::GetKey(key)) continue;
        if (key == engine::KeyCode::Backspace) {
            RemoveLetterWordTyping();
        } else if (key == engine::KeyCode::Return) {
            ValidateWord();
        } else {
            const std::string name = engine::KeyName(key);
            if (ManageKeyboard::instance && ManageKeyboard::instance->letterPress(name, true)) EditTextTyping(name);
        }
    }
}

void GameManager::EditTextTyping(const std::string& letter) {
    wordTyping += letter;
    ShowWord(wordTyping);
}

void GameManager::RemoveLetterWordTyping() {
    if (wordTyping.empty()) return;
    wordTyping.pop_back();
    ShowWord(wordTyping);
}

void GameManager::ValidateWord() {
    if (wordValidated_ || !currentQuestion) return;
    wordValidated_ = true;
    wordTyping = Lower(wordTyping);
    const bool right = wordTyping == Lower(currentQuestion->goodAnswer);
    PlayerReplyAnswer(right);
    saveWordTyping = wordTyping;
    wordTyping = "";
    ShowWord("");
}

void GameManager::TypedReveal() {
    if (player) player->DisplayAnswerTyping(saveWordTyping, player->currentState == ElementGrid::State::validate);
    AddScoreToPlayers(false);
}

void GameManager::BotTypedReply(PlayerScript& bot, bool right) {
    if (!currentQuestion) return;
    if (right) {
        bot.DisplayAnswerTyping(currentQuestion->goodAnswer, true);
    } else if (!currentQuestion->wrongAnswer.empty()) {
        const auto& wrong = currentQuestion->wrongAnswer;
        bot.DisplayAnswerTyping(wrong[engine::Random::Range(0, static_cast<int>(wrong.size()))], false);
    }
}
