#pragma once
// The back key: Escape, the phone's back button (which the window reads as
// Escape) and the gamepad's B. Back closes what is on top (the first
// reachable of the way-back controls: the pause's resume, the settings'
// close, the shop's back...), pauses a match in play, and on the title asks
// whether to quit the game (where the front end can end it: not in a
// browser, whose back gesture then leaves the page). It never leaves a finished match's result
// behind: on the end screens it presses their own collect or continue. A
// focused text field takes the key for itself (it ends the edit).
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

class BackNavigation : public engine::Behaviour<BackNavigation> {
public:
    static engine::Ref<BackNavigation> instance;

    // Way-back controls, topmost first: back presses the first one a press
    // could reach now.
    std::vector<std::string> backButtons;
    // A control of the title: while a press could reach it, back asks
    // whether to quit.
    std::string titleControl = "PlayButton";

    void Awake() override;
    void Update() override;
    // Whether back did anything: pressed a way-back control, paused, or
    // asked whether to quit.
    bool Back();
};
