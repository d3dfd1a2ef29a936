/*
 * Spreads a row's children evenly about its centre, overwriting their local x and y.
 */
#include "scene_helpers/hud_row_layout.h"

#include <algorithm>

#include "platform/game_object.h"

float HudRowLayout::OffsetOf(int i, int count) const {
    if (count <= 1) return 0.0f;
    // With the defaults, 13 cells get 600 / 12 = 50 instead of 56 and run from -300 to 300.
    float step = std::min(spacing, maxWidth / static_cast<float>(count - 1));
    return (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * step;
}

void HudRowLayout::Arrange() {
    auto& row = gameObject();
    const int n = row.childCount();
    for (int i = 0; i < n; ++i) {
        auto& p = row.GetChild(i)->transform().localPosition;
        p.x = OffsetOf(i, n);
        p.y = 0.0f;
    }
}
