#include "screens/capture/ui_controller_ua.h"

engine::Ref<UIController_UA> UIController_UA::Instance;

// The shared panels read their fade settings from UIController::Instance.
void UIController_UA::Awake() {
    Instance = this;
    UIController::Instance = this;
    RegisterPanels();
}
