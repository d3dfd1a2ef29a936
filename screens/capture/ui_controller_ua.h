#pragma once
// UIController_UA: the panel controller of capture mode. Shows and hides the
// panels exactly as UIController; it only registers them when created: there
// is no flash, cash overlay or loading lock in capture mode.
#include "platform/ref.h"
#include "screens/ui_controller.h"

class UIController_UA : public engine::Behaviour<UIController_UA, UIController> {
public:
    static engine::Ref<UIController_UA> Instance;

    void Awake() override;
};
