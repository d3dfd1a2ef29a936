#include "screens/button_hint.h"

#include "platform/game_object.h"
#include "services/settings.h"

// The setting's read is cached, so asking every frame costs nothing.
void ButtonHint::Refresh() {
    if (!hint) return;
    const bool on = UserConfig::GamepadButtons();
    if (hint->activeSelf() != on) hint->SetActive(on);
}
