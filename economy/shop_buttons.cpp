/*
 * Connects the shop screen's controls to ShopManager, CurrencyManager and UIController, and holds
 * no purchase state of its own. The purchase button polls price and balance on a timer, while the
 * counter recounts when the shop raises OnItemUnlocked. Opening only switches the panel, whereas
 * closing also tells ShopManager to run its exit steps.
 */
#include "economy/shop_buttons.h"

#include <fmt/format.h>

#include "economy/currency_manager.h"
#include "economy/shop_item.h"
#include "economy/shop_manager.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "screens/ui_controller.h"

// --- purchase button -----------------------------------------------------------------

BUTTON_TryUnlockRandom::BUTTON_TryUnlockRandom() { Expose("UpdateButtonState", &BUTTON_TryUnlockRandom::UpdateButtonState); }

// The repeating call finds its method by string, so the name must match the one passed to Expose
// in the constructor.
void BUTTON_TryUnlockRandom::Start() {
    m_Button = gameObject().GetComponent<engine::Button>();
    InvokeRepeating("UpdateButtonState", 0.1f, 0.5f);
}

// TryUnlockRandom checks the balance again, so a click between two refreshes can't buy on an
// outdated state.
void BUTTON_TryUnlockRandom::Action() { ShopManager::Instance()->TryUnlockRandom(); }

void BUTTON_TryUnlockRandom::UpdateButtonState() {
    auto* shop = ShopManager::Instance();
    // The price depends on how many items are unlocked, so it is read anew at each refresh and
    // shown even when there is no currency manager.
    const int price = shop->CurrentUnlockPrice();
    if (m_PriceDisplayer) m_PriceDisplayer->text = std::to_string(price);
    if (!CurrencyManager::Instance) {
        engine::Log::Error("Your Currency Manager Instance is null. " + gameObject().name + " can't update his state");
        return;
    }
    if (m_Button) m_Button->interactable = CurrencyManager::Instance->totalCurrency >= price && shop->CanInteract();
}

// --- counter -----------------------------------------------------------------------------

ShopProgressTracker::ShopProgressTracker() { Expose("UpdateCounter", &ShopProgressTracker::UpdateCounter); }

// A text that is already assigned wins; the component on this object is only the fallback.
void ShopProgressTracker::Awake() {
    if (!m_Text) m_Text = gameObject().GetComponent<engine::Text>();
}

void ShopProgressTracker::Start() {
    UpdateCounter();
    // The shop fills its lists before its own first frame, which may come
    // after this one's: count again once every start has run.
    Invoke("UpdateCounter", 0.0f);
    engine::Ref<ShopProgressTracker> self(this);
    // The token is kept so that OnDestroy can remove the listener, and the Ref is tested before
    // use in case this tracker is gone.
    token_ = ShopManager::OnItemUnlocked.Add([self](ShopItem&) {
        if (self) self->UpdateCounter();
    });
}

void ShopProgressTracker::OnDestroy() { ShopManager::OnItemUnlocked.Remove(token_); }

// Two digits are a minimum, not a limit: 7 and 112 give "07/112".
std::string ShopProgressTracker::Format(int unlocked, int total) { return fmt::format("{:02}/{:02}", unlocked, total); }

void ShopProgressTracker::UpdateCounter() {
    auto* shop = ShopManager::Instance();
    if (m_Text) m_Text->text = Format(shop->UnlockedItems(), static_cast<int>(shop->listItems().size()));
}

// --- open and close ----------------------------------------------------------------------

void BUTTON_ShowShop::Update() {
    if (!_animateIcon || _shopIcons.empty()) return;
    timer += engine::Time::deltaTime();
    if (timer < _delayBeforeSpriteChange) return;
    timer = 0.0f;
    // Wraps at the end of the list: with three icons the index runs 0, 1, 2, 0. It starts at 0, so
    // the first change shows the second icon.
    currentSpriteIndex = (currentSpriteIndex + 1) % static_cast<int>(_shopIcons.size());
    if (!_buttonImage) return;
    _buttonImage->sprite = _shopIcons[currentSpriteIndex];
    auto& icon = _buttonImage->gameObject();
    const glm::vec3 from = icon.transform().position();
    // The nudge starts from the icon's current position, so it has to be over before the next
    // sprite change. With the defaults, 0.2 s out and 0.2 s back fit into the 1 s delay.
    engine::Tweens::Move(icon, from - icon.transform().right() * _moveMult, _moveTime).SetLoopPingPong(1);
}

void BUTTON_ShowShop::Action() {
    if (!UIController::Instance) {
        engine::Log::Error("UIController instance is NULL. Please setup a UIController in the scene");
        return;
    }
    UIController::Instance->ShowPanelInstantly(UIPanelName::SHOP, true);
}

// Without a UIController the panel stays as it is, but the shop still runs its exit steps.
void BUTTON_CloseShop::Action() {
    if (UIController::Instance) UIController::Instance->ShowPanelInstantly(UIPanelName::TITLE_SCREEN, true);
    ShopManager::Instance()->OnShopExitButton();
}
