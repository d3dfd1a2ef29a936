/*
 * Gates developer shortcuts behind one process-wide switch, which is off until SetEnabled turns it
 * on.
 */
#include "services/developer_keys.h"

namespace {
bool developerOn = false;
}

bool DeveloperKeys::enabled() { return developerOn; }
void DeveloperKeys::SetEnabled(bool on) { developerOn = on; }

bool DeveloperKeys::KeyDown(engine::KeyCode key) {
    return developerOn && !engine::Input::typingText() && engine::Input::GetKeyDown(key);
}
