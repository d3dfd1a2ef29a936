// The typed question: keys typed on a physical keyboard build the word in
// capitals; the comparison with the good answer ignores case only.
#include <algorithm>
#include <cctype>

#include "match/element_grid.h"
#include "match/game_manager.h"
#include "director/qa.h"
#include "match/player_script.h"
#include "match/question_manager.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "screens/manage_keyboard.h"
#include "screens/ui_controller.h"

namespace {
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
// Keys the game's own controls take (back/pause, focus moves, full screen,
// screenshot): never offered to the on-screen keyboard as letters.
bool IsControlKey(engine::KeyCode key) {
    using K = engine::KeyCode;
    switch (key) {
        case K::Escape:
        case K::UpArrow: case K::DownArrow: case K::LeftArrow: case K::RightArrow:
        case K::LeftAlt: case K::RightAlt: case K::F11: case K::F12:
            return true;
        default:
            return false;
    }
}
void ShowWord(const std::string& word) {
    if (ManageKeyboard::instance) ManageKeyboard::instance->SetText(word);
}
}  // namespace

// Keys are read as held, so a key still down when another goes down counts again.
void GameManager::HandleTypedKeys() {
    for (engine::KeyCode key : engine::AllKeyCodes()) {
        if (!engine::Input::GetKey(key) || IsControlKey(key)) continue;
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

// A fresh line with one blank per letter of the answer, no answer shown yet.
void GameManager::PrepareKeyboard() {
    auto* keyboard = ManageKeyboard::instance.get();
    if (!keyboard || !currentQuestion) return;
    keyboard->ShowAnswer("", false);
    keyboard->SetText("");
    keyboard->SetBlanks(static_cast<int>(currentQuestion->goodAnswer.size()));
}

void GameManager::EditTextTyping(const std::string& letter) {
    if (static_cast<int>(wordTyping.size() + letter.size()) > maxTypedLetters) return;
    wordTyping += letter;
    ShowWord(wordTyping);
}

void GameManager::RemoveLetterWordTyping() {
    if (wordTyping.empty()) return;
    wordTyping.pop_back();
    ShowWord(wordTyping);
}

// An empty word is no answer: OK does nothing until a letter is typed. The
// word stays on the line after OK, so the player can read it at the reveal.
void GameManager::ValidateWord() {
    if (wordValidated_ || !currentQuestion || wordTyping.empty()) return;
    wordValidated_ = true;
    engine::Input::SetTypingText(false);
    const std::string shown = wordTyping;
    wordTyping = Lower(wordTyping);
    const bool right = wordTyping == Lower(currentQuestion->goodAnswer);
    PlayerReplyAnswer(right);
    saveWordTyping = wordTyping;
    wordTyping = "";
    ShowWord(shown);
}

// Every typed word shows in the bubbles, and the good answer under the
// keyboard's line, so a player who typed a wrong word learns the answer.
void GameManager::TypedReveal() {
    const bool right = player && player->currentState == ElementGrid::State::validate;
    // The question card makes way for the speech bubbles above the heads.
    if (uiC) uiC->UnDisplayQuestion();
    if (player) player->DisplayAnswerTyping(saveWordTyping, right);
    if (ManageKeyboard::instance && currentQuestion)
        ManageKeyboard::instance->ShowAnswer(Upper(currentQuestion->goodAnswer), true);  // the good answer's colour
    AddScoreToPlayers(false);
}

// The bots "type" too: a wrong bot shows a wrong answer the keyboard could type.
void GameManager::BotTypedReply(PlayerScript& bot, bool right) {
    if (!currentQuestion) return;
    if (right) {
        bot.DisplayAnswerTyping(currentQuestion->goodAnswer, true);
        return;
    }
    std::vector<std::string> typeable;
    for (const auto& w : currentQuestion->wrongAnswer)
        if (!ManageKeyboard::instance || ManageKeyboard::instance->CanType(w)) typeable.push_back(w);
    if (!typeable.empty())
        bot.DisplayAnswerTyping(typeable[engine::Random::Range(0, static_cast<int>(typeable.size()))], false);
}

bool GameManager::Typeable(const QA& qa) {
    auto* keyboard = ManageKeyboard::instance.get();
    if (!keyboard) return true;
    if (!keyboard->CanType(qa.goodAnswer)) return false;
    return std::any_of(qa.wrongAnswer.begin(), qa.wrongAnswer.end(),
                       [keyboard](const std::string& w) { return keyboard->CanType(w); });
}

// The question to ask from `pick` on, wrapping round the bank: one whose
// picture is there and, on the typed turn, one with an answer the keyboard
// can type (and a wrong one for the bots), failing that any that can be
// shown. Null when no question of the bank can be shown.
QAPtr GameManager::QuestionFrom(int pick, int& asked) const {
    const QuestionList& list = Qmanager->ListQuestionUS;
    const int n = static_cast<int>(list.size());
    const auto firstFrom = [&](bool typed) -> QAPtr {
        for (int step = 0; step < n; ++step) {
            const int i = (pick + step) % n;
            if (typed && !Typeable(*list.At(i))) continue;
            if (QAPtr qa = Qmanager->QuestionToShow(i)) {
                asked = i;
                return qa;
            }
        }
        return nullptr;
    };
    if (typingActivate) {
        if (QAPtr qa = firstFrom(true)) return qa;
        engine::Log::Error("GameManager : no question of the bank can be typed on the keyboard");
    }
    return firstFrom(false);
}
