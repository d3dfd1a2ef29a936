/*
 * Polls F5 and runs the callback, if one is set.
 */
#include "services/content_reload_key.h"

#include "services/developer_keys.h"

void ContentReloadKey::Update() {
    if (onPress && DeveloperKeys::KeyDown(engine::KeyCode::F5)) onPress();
}
