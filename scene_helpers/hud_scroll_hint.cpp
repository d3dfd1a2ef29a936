#include "scene_helpers/hud_scroll_hint.h"

void HudScrollHint::LateUpdate() {
    const float at = scroll ? scroll->horizontalNormalizedPosition : 0.0f;
    constexpr float kEnd = 0.02f;  // within this of an end counts as there
    if (left) left->SetActive(scrolls && at > kEnd);
    if (right) right->SetActive(scrolls && at < 1.0f - kEnd);
}
