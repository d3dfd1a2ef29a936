#pragma once
// The league screen, as the panel controller forwards to it. The screen
// itself comes with the league; until then no panel of this class is
// registered and the controller's league forwards do nothing.
#include "screens/ui_panel.h"

class ScriptLocalisation;

class League_Panel : public UIPanel {
public:
    virtual void InitProgress(int current, int max) = 0;
    virtual void SetProgress(int current, int max) = 0;
    virtual void InitRewarded(ScriptLocalisation* item) = 0;
    virtual void InitUI(bool available, bool winLastLeague) = 0;
    virtual void DisplayInfo(bool display) = 0;
};
