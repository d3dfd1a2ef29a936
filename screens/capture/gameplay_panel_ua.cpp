/*
 * Binds the inherited panel and answer buttons to the capture director and switches their haptics
 * off.
 */
#include "screens/capture/gameplay_panel_ua.h"

#include "platform/log.h"
#include "screens/capture/game_manager_ua.h"

InputButtonAnswer_UA::InputButtonAnswer_UA() { haptics_ = false; }

void InputButtonAnswer_UA::Start() {
    if (GameManager_UA* director = GameManager_UA::instance.get()) gm.Set(*director, *director);
}

GamePlayPanel_UA::GamePlayPanel_UA() { haptics_ = false; }

void GamePlayPanel_UA::Start() {
    // Set ahead of the keyboard check, so DisplayAnswer and StartReflectionOpponent can still
    // reach the director when the setup stops there.
    gm = GameManager_UA::instance;
    if (!keyBoard) {
        engine::Log::Error("GamePlayPanel_UA : no keyboard");
        return;
    }
    GamePlay_Panel::Start();
}

void GamePlayPanel_UA::DisplayAnswer() {
    if (gm && gm->HidesAnswers()) return;
    GamePlay_Panel::DisplayAnswer();
}

void GamePlayPanel_UA::StartReflectionOpponent() {
    if (gm) gm->ReflectionOpponents();
}
