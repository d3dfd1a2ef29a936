/*
 * Drags change the scroll view's normalised position; the late update then derives the content
 * offset, card positions and visibility from it.
 */
#include "scene_helpers/hud_scroll_row.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/tween.h"

int HudScrollRow::CardCount() const {
    return scroll && scroll->content ? scroll->content->childCount() : 0;
}

float HudScrollRow::Range() const {
    // With the defaults, 6 cards span 5 * 240 + 220 = 1420, leaving 420 to scroll; a row that fits
    // gives 0.
    return std::max(0.0f, step * static_cast<float>(CardCount() - 1) + cardWidth - viewportWidth);
}

void HudScrollRow::OnDrag(const engine::PointerEventData& e) {
    if (!scroll || Range() <= 0.0f) return;
    // The check above rules out dividing by zero. With a range of 420, a delta of -42 adds 0.1.
    scroll->SetHorizontalNormalizedPosition(scroll->horizontalNormalizedPosition - e.delta.x / Range());
}

void HudScrollRow::LateUpdate() {
    const int n = CardCount();
    if (!scroll || n == 0) return;
    auto& content = *scroll->content;
    // Content x of the viewport's left edge.
    const float left = scroll->horizontalNormalizedPosition * Range();
    const float firstCentre = -viewportWidth * 0.5f + cardWidth * 0.5f;
    content.transform().localPosition.x = firstCentre - left;
    for (int i = 0; i < n; ++i) {
        auto& card = *content.GetChild(i);
        const float x = static_cast<float>(i) * step;
        // A card shaking (a locked item tapped) keeps the shake's offset.
        if (!engine::Tweens::IsTweening(card)) card.transform().localPosition.x = x;
        // Here x stands for the card's left edge; the one-unit slack keeps rounding from hiding a
        // card that lies exactly on a viewport edge.
        const bool inside = x >= left - 1.0f && x + cardWidth <= left + viewportWidth + 1.0f;
        if (auto* g = card.GetComponent<engine::CanvasGroup>()) {
            g->alpha = inside ? 1.0f : 0.0f;
            g->blocksRaycasts = inside;
        }
    }
}
