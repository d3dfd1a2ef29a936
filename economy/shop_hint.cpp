/*
 * Picks one of three texts for the label every frame; a tap on a locked item, heard through a
 * static event from Awake until OnDestroy, takes priority for a while.
 */
#include "economy/shop_hint.h"

#include "economy/shop_item.h"
#include "economy/shop_manager.h"
#include "platform/player_prefs.h"
#include "platform/time.h"

void ShopHint::Awake() {
    engine::Ref<ShopHint> self(this);
    token_ = ShopItem::OnLockedTapped.Add([self](ShopItem&) {
        if (self) self->lockedUntil_ = engine::Time::unscaledTime() + self->lockedTime;
    });
}

void ShopHint::OnDestroy() { ShopItem::OnLockedTapped.Remove(token_); }

void ShopHint::LateUpdate() {
    if (!label) return;
    auto* shop = ShopManager::Instance();
    // With lockedTime at 2.5, a tap at 10.0 keeps the locked line until 12.5.
    if (engine::Time::unscaledTime() < lockedUntil_)
        label->text = lockedText;
    else if (shop && shop->UnlockedItems() < static_cast<int>(shop->listItems().size()) &&
             engine::PlayerPrefs::GetInt("TotalCurrencyKey", 0) < shop->CurrentUnlockPrice())
        label->text = earnText;
    else
        label->text = wearText;
}
