#pragma once
// The title's way out: the back key there asks whether to quit the game, on
// a small card over the title; yes ends the run, no closes the card.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

class QuitPrompt : public engine::Behaviour<QuitPrompt> {
public:
    static engine::Ref<QuitPrompt> instance;

    engine::Ref<engine::GameObject> overlay;  // the card and its backdrop, hidden until asked

    void Awake() override;
    bool isOpen() const { return overlay && overlay->activeSelf(); }
    void Open();
    void Cancel();
    void Quit();
};
