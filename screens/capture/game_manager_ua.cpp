#include "screens/capture/game_manager_ua.h"

#include "match/player_script.h"
#include "match/question_manager.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "screens/capture/player_script_ua.h"
#include "screens/capture/ui_controller_ua.h"

using GridState = ElementGrid::State;
using engine::KeyCode;

engine::Ref<GameManager_UA> GameManager_UA::instance;

GameManager_UA::GameManager_UA() {
    haptics_ = false;
    diagnostics_ = false;
    analytics_ = false;
}

// Only the capture accessor: nothing of the normal game looks for this one.
void GameManager_UA::Awake() { instance = this; }

PlayerScript_UA* GameManager_UA::Seat(const engine::Ref<PlayerScript>& seat) {
    auto* capture = dynamic_cast<PlayerScript_UA*>(seat.get());
    if (seat && !capture) engine::Log::Error("GameManager_UA : a seat is not a capture seat");
    return capture;
}

void GameManager_UA::Start() {
    engine::Time::SetTargetFrameRate(60);
    cam = engine::Camera::main();
    uiC = UIController_UA::Instance.get();
    Qmanager = QuestionManager::instance.get();
    if (auto* seat = Seat(player))
        seat->Init();
    else
        engine::Log::Error("GameManager_UA : no player seat");
    for (auto& bot : opponent)
        if (auto* seat = Seat(bot)) seat->Init();
    playersLeft = static_cast<int>(opponent.size()) + 1;
    StartGame();
}

// The camera moves in, the bots appear, and the match starts at once.
void GameManager_UA::StartGame() {
    if (player) player->DisplayName(true);
    if (!cam || !positionStart) {
        engine::Log::Error("GameManager_UA : camera or start position missing");
        RevealOpponents();
        return;
    }
    engine::GameObject& camera = cam->gameObject();
    engine::Tweens::Move(camera, positionStart->transform().position(), timeMoveCamera);
    engine::Ref<GameManager_UA> self(this);
    engine::Tweens::Rotate(camera, positionStart->transform().eulerAngles(), timeMoveCamera).SetOnComplete([self] {
        if (self) self->RevealOpponents();
    });
}

void GameManager_UA::RevealOpponents() {
    for (auto& bot : opponent)
        if (bot) bot->DisplayOpponent();
    StartGameReal();
}

bool GameManager_UA::PlayerMayAnswer() const {
    if (!player || countPlayerDontAnswer <= 0) return false;
    return player->currentState != GridState::validate && player->currentState != GridState::wrong;
}

// The player's first answer to a question counts: a key after a button (or
// the reverse) would otherwise score the question twice.
void GameManager_UA::PlayerReplyAnswer(bool goodAnswer) {
    if (!PlayerMayAnswer()) return;
    GameManager::PlayerReplyAnswer(goodAnswer);
}

void GameManager_UA::DisplayGoodAnswer() {
    if (!typingActivate && HidesAnswers()) return AddScoreToPlayers();
    GameManager::DisplayGoodAnswer();
}

void GameManager_UA::AddScoreToPlayers() {
    GameManager::AddScoreToPlayers(UAMode && opponentAnswerChosen);
    opponentAnswerChosen = false;
}

void GameManager_UA::ValidateWord() {
    GameManager::ValidateWord();
    if (uiC) uiC->HideKeyBoard();
}

// The match stays on this view, the winner's podium sunk, until Escape.
void GameManager_UA::EndGame() {
    PlayerScript* winner = Winner();
    if (winner) CelebrateWinner(*winner);
    Invoke(winner != nullptr && winner == player.get() ? "LevelSuccess" : "GameOver", timeBeforeEndScreen);
}

void GameManager_UA::LevelSuccess() { engine::Log::Debug("Success"); }

void GameManager_UA::GameOver() { engine::Log::Debug("GameOver"); }

// --- operator keys ------------------------------------------------------------

// Only the first of the keys that went down this frame acts; never while a
// text is typed.
bool GameManager_UA::HandleDeveloperKeys() {
    if (!UAMode || engine::Input::typingText()) return false;
    using engine::Input;
    if (Input::GetKeyDown(KeyCode::A))
        PlayerReplyAnswer(true);
    else if (Input::GetKeyDown(KeyCode::Z))
        PlayerReplyAnswer(false);
    else if (Input::GetKeyDown(KeyCode::E))
        ForceAnswers(true);
    else if (Input::GetKeyDown(KeyCode::R))
        ForceAnswers(false);
    else
        return false;
    return true;
}

// The bots' states only: each still presses its buzzer when its own timer
// runs out.
void GameManager_UA::ForceAnswers(bool right) {
    if (countPlayerDontAnswer <= 0) return;  // no question waiting for answers
    PlayerReplyAnswer(right);
    for (auto& bot : opponent)
        if (bot) bot->ChooseAnswer(right ? GridState::validate : GridState::wrong);
    opponentAnswerChosen = true;
}
