/*
 * Turns a back press into at most one action, tried in order: the listed controls, the pause menu,
 * the quit prompt.
 */
#include "screens/back_navigation.h"

#include "platform/input.h"
#include "platform/ui.h"
#include "screens/controller_focus.h"
#include "screens/pause_menu.h"
#include "screens/quit_prompt.h"

using engine::Input;

engine::Ref<BackNavigation> BackNavigation::instance;

void BackNavigation::Awake() { instance = this; }

void BackNavigation::Update() {
    const bool back = Input::GetKeyDown(engine::KeyCode::Escape) || Input::GetButtonDown(engine::GamepadButton::B);
    if (!back || engine::InputField::Focused()) return;
    Back();
}

bool BackNavigation::Back() {
    ControllerFocus* focus = ControllerFocus::Instance;
    if (focus)
        for (const std::string& name : backButtons)
            if (focus->PressNamed(name)) return true;
    if (PauseMenu::instance && PauseMenu::instance->CanOpen()) {
        PauseMenu::instance->Open();
        return true;
    }
    // Without a focus object, neither the listed controls nor the quit prompt can be reached, but
    // pausing still can.
    if (!QuitPrompt::instance || !focus || !focus->Reaches(titleControl)) return false;
    QuitPrompt::instance->Open();
    // Asked after opening, so a prompt that stayed closed is reported as nothing done.
    return QuitPrompt::instance->isOpen();
}
