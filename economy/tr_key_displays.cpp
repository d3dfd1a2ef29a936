/*
 * Key displays here mostly refresh from the key manager's events: a listener added in Awake reads
 * the current count back from TR_KeyManager and recolours or toggles its objects. The counter with
 * icons is handed its number by its caller instead, and the go-to-room prompt is switched between
 * two states by direct calls. Inside the room, the key row also asks TR_ChestManager whether
 * chests are left, which decides between offering more keys and showing the way home. Listeners
 * are removed in OnDestroy through the tokens kept from Awake.
 */
#include "economy/tr_key_displays.h"

#include <fmt/format.h>

#include "economy/shop_manager.h"
#include "economy/tr_chest_manager.h"
#include "economy/tr_key_manager.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "screens/ui_controller.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// --- counter with icons --------------------------------------------------------------

void TR_GameplayKeyDisplayer::UpdateKeyDisplay(int currentKeyNumber) {
    if (_currentKeyRecoltedText)
        _currentKeyRecoltedText->text = fmt::format("{} / {}", currentKeyNumber, TR_KeyManager::Instance()->MaxKeyNumber());
    for (size_t i = 0; i < _keyIcons.size(); ++i) {
        auto& icon = _keyIcons[i];
        if (!icon) continue;
        // Icons fill from the front: with 2 keys, icons 0 and 1 are white with the held sprite,
        // and icon 2 is grey with the missing one.
        const bool held = static_cast<int>(i) < currentKeyNumber;
        icon->color = held ? glm::vec4(1.0f) : glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
        icon->sprite = held ? _enabledColor : _disabledColor;
    }
}

// --- road to the chest room ------------------------------------------------------------

void TR_RoadToChestRoomOverlay::Awake() {
    engine::Ref<TR_RoadToChestRoomOverlay> self(this);
    auto call = [self](void (TR_RoadToChestRoomOverlay::*op)()) {
        return [self, op] {
            if (self) (self.get()->*op)();
        };
    };
    // The order of this list matters: OnDestroy removes the listeners by index, so a new entry
    // needs its matching line there.
    tokens_ = {TR_KeyManager::OnKeyUsedEvent.Add(call(&TR_RoadToChestRoomOverlay::UpdateDisplayToCurrentKeyAmount)),
               TR_KeyManager::OnChestRoomOpenedEvent.Add(call(&TR_RoadToChestRoomOverlay::Hide)),
               ShopManager::OnShopOpenedEvent.Add(call(&TR_RoadToChestRoomOverlay::Hide)),
               ShopManager::OnShopExitEvent.Add(call(&TR_RoadToChestRoomOverlay::Show))};
}

// The key events are static and outlive this component, so its listeners have to be taken off by
// hand.
void TR_RoadToChestRoomOverlay::OnDestroy() {
    TR_KeyManager::OnKeyUsedEvent.Remove(tokens_[0]);
    TR_KeyManager::OnChestRoomOpenedEvent.Remove(tokens_[1]);
    ShopManager::OnShopOpenedEvent.Remove(tokens_[2]);
    ShopManager::OnShopExitEvent.Remove(tokens_[3]);
}

void TR_RoadToChestRoomOverlay::Start() {
    gameObject().SetActive(true);
    UpdateDisplayToCurrentKeyAmount();
}

// With keyAmount 2, steps 0 and 1 are lit and step 1 pops from triple size; with 0 nothing pops,
// as no step equals -1. The pop belongs to the refresh, not to a gain, so it also plays at Start
// and after a key is spent.
void TR_RoadToChestRoomOverlay::UpdateDisplay(int keyAmount) {
    for (size_t i = 0; i < _roadStepsFill.size(); ++i) {
        const int step = static_cast<int>(i);
        engine::GameObject* trophy = i < _trophysEnabled.size() ? _trophysEnabled[i].get() : nullptr;
        const bool reached = step < keyAmount;
        if (_roadStepsFill[i]) _roadStepsFill[i]->color = reached ? _roadStepEnabledColor : _roadStepDisabledColor;
        // The trophy list may be shorter than the road; such a step still gets its colour.
        if (!trophy) continue;
        trophy->SetActive(reached);
        if (step == keyAmount - 1) {
            // The last step reached pops.
            trophy->transform().localScale = glm::vec3(3.0f);
            engine::Tweens::Scale(*trophy, glm::vec3(1.0f), 0.25f).SetEase(engine::Ease::OutBack);
        }
    }
    if (_finalStepFill) _finalStepFill->color = keyAmount == 3 ? _roadStepEnabledColor : _roadStepDisabledColor;
}

void TR_RoadToChestRoomOverlay::UpdateDisplayToCurrentKeyAmount() { UpdateDisplay(TR_KeyManager::Instance()->CurrentKeyNumber()); }
// Hiding leaves the listeners in place, so the colours follow the count meanwhile and Show needs
// no refresh.
void TR_RoadToChestRoomOverlay::Hide() { gameObject().SetActive(false); }
void TR_RoadToChestRoomOverlay::Show() { gameObject().SetActive(true); }

// --- the room's key row ------------------------------------------------------------------

void TR_PanelTreasureRoom_KeyDisplayer::Awake() {
    engine::Ref<TR_PanelTreasureRoom_KeyDisplayer> self(this);
    token_ = TR_KeyManager::OnKeyUsedEvent.Add([self] {
        if (self) self->UpdateKeyDisplay();
    });
}

void TR_PanelTreasureRoom_KeyDisplayer::OnDestroy() { TR_KeyManager::OnKeyUsedEvent.Remove(token_); }

void TR_PanelTreasureRoom_KeyDisplayer::Start() {
    if (UIController::Instance) UIController::Instance->HidePanelInstantly(UIPanelName::TREASURE_ROOM);
}

// The row starts full whatever the count. When the room opens with fewer keys than the maximum,
// AddKey's event then corrects it; at the maximum AddKey returns without an event and the full row
// stands.
void TR_PanelTreasureRoom_KeyDisplayer::OnEnable() {
    SetActive(_rewardedButtonMoreKeys, false);
    SetActive(_buttonNoThanksMoreKeys, false);
    SetActive(_homeButton, false);
    for (auto& key : _availableKeys)
        if (key) key->SetActive(true);
}

void TR_PanelTreasureRoom_KeyDisplayer::UpdateKeyDisplay() {
    // A change that arrives while the row is hidden can be dropped, because OnEnable resets the
    // row at the next showing.
    if (!gameObject().activeInHierarchy()) {
        engine::Log::Debug("The treasure room's key row is hidden: the key count change is not shown");
        return;
    }
    const int count = TR_KeyManager::Instance()->CurrentKeyNumber();
    for (size_t i = 0; i < _availableKeys.size(); ++i)
        if (_availableKeys[i]) _availableKeys[i]->SetActive(static_cast<int>(i) < count);
    UpdateRewardedButtonDisplay(count);
}

void TR_PanelTreasureRoom_KeyDisplayer::UpdateRewardedButtonDisplay(int remainingKeys) {
    // This comes before the key count, so no more keys are offered once nothing is left to open,
    // even at zero keys. The flags are read during the key event: a chest has to be marked
    // collected before its key is used to count in this refresh.
    if (TR_ChestManager::Instance()->AllChestsAreUnlocked()) {
        SetActive(_rewardedButtonMoreKeys, false);
        SetActive(_buttonNoThanksMoreKeys, false);
        SetActive(_keysRemainingDisplay, false);
        if (_homeButton) {
            _homeButton->SetActive(true);
            // Starting from zero lets the button grow in; this replays at any later refresh with
            // the chests all opened.
            _homeButton->transform().localScale = glm::vec3(0.0f);
            engine::Tweens::Scale(*_homeButton, glm::vec3(1.0f), _homeButtonScaleUpTime).SetEase(_homeButtonEaseType);
        }
        return;
    }
    const bool none = remainingKeys <= 0;
    SetActive(_keysRemainingDisplay, !none);
    SetActive(_rewardedButtonMoreKeys, none);
    SetActive(_buttonNoThanksMoreKeys, none);
}

// --- go-to-room prompt ---------------------------------------------------------------------

engine::Ref<TR_ManageDisplaying> TR_ManageDisplaying::Instance;

void TR_ManageDisplaying::Awake() {
    // The first one to wake keeps the place while Instance is set.
    if (!Instance) Instance = this;
}

// Both prompt states set the same three objects, so they can be called in either order and never
// show the two offers together.
void TR_ManageDisplaying::EnableGoToChestRoomButton() {
    SetActive(_goToChestRoomButton, true);
    SetActive(_rewardedButtonChestRoom, false);
    SetActive(_noThanksRewardedChestRoom, false);
}

void TR_ManageDisplaying::EnableChestRoomRewarded() {
    SetActive(_goToChestRoomButton, false);
    SetActive(_rewardedButtonChestRoom, true);
    SetActive(_noThanksRewardedChestRoom, true);
}
