#pragma once
// The gameplay panel of capture mode and its answer buttons: the normal
// panel and buttons talking to the capture director, without haptics (the
// picture zoom keeps its light cue), and with no answer layout at all when
// the director hides the answers.
#include "platform/ref.h"
#include "screens/gameplay_panel.h"
#include "screens/input_button_answer.h"
#include "screens/type_answer.h"

class GameManager_UA;

class InputButtonAnswer_UA : public engine::Behaviour<InputButtonAnswer_UA, InputButtonAnswer> {
public:
    InputButtonAnswer_UA();
    void Start() override;
};

// A layout of the capture panel: its buttons are InputButtonAnswer_UA.
using TypeAnswer_UA = TypeAnswer;

class GamePlayPanel_UA : public engine::Behaviour<GamePlayPanel_UA, GamePlay_Panel> {
public:
    GamePlayPanel_UA();

    engine::Ref<GameManager_UA> gm;

    void Start() override;
    void DisplayAnswer() override;
    void StartReflectionOpponent() override;
};
