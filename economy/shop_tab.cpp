/*
 * Turns a tab's click into the static selection event and tints the tab's image, taken from its
 * own object unless assigned.
 */
#include "economy/shop_tab.h"

#include "platform/game_object.h"

void ShopTab::Awake() {
    if (!_tabImage) _tabImage = gameObject().GetComponent<engine::Image>();
}

void ShopTab::OnTabClicked() {
    if (OnTabSelectedEvent.HasListeners()) OnTabSelectedEvent.Invoke(this, false);
}

void ShopTab::SetColor(const glm::vec4& color) {
    if (_tabImage) _tabImage->color = color;
}
