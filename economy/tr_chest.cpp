/*
 * Runs one chest from its idle lid swing to its reward. SetMoneyChest or SetSkinChest sets the
 * content; Action spins the chest, opens the lid and waits, and CollectReward then pays out and
 * uses a key. _hasBeenRecolted limits the payout to one and stops the idle swing from renewing
 * itself. The tween callbacks hold a Ref to the chest and test it, so they do nothing once it is
 * gone.
 */
#include "economy/tr_chest.h"

#include <fmt/format.h>

#include "economy/currency_manager.h"
#include "economy/shop_item.h"
#include "economy/tr_key_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "scene_helpers/rotation_script.h"
#include "services/vibration_manager.h"

using engine::Log;

TR_Chest::TR_Chest() = default;

void TR_Chest::Start() {
    if (_chestVisual) {
        _localEulerAnglesAtStart = _chestVisual->transform().localEulerAngles();
        // One full turn about y, for example from 30 to 390 degrees, so the chest ends the spin
        // facing as it began.
        _localEulerAnglesTarget = _localEulerAnglesAtStart + glm::vec3(0.0f, 360.0f, 0.0f);
    }
    SwingLid(engine::Random::Range(0.1f, 3.0f));
    if (_moneyText) _moneyText->gameObject().SetActive(false);
    if (_moneyIcone) _moneyIcone->SetEnabled(false);
}

// The lid swings open a little and back, again and again, out of step with
// the other chests.
void TR_Chest::SwingLid(float delay) {
    if (!_chestUpObject) return;
    engine::Ref<TR_Chest> self(this);
    // Each finished swing calls SwingLid again with a new random delay, until the chest has been
    // collected.
    engine::Tweens::RotateLocal(*_chestUpObject, {0.0f, 0.0f, _opennessValue}, _openAnimationTime)
        .SetEase(_idleAnimationEase)
        .SetDelay(delay)
        .SetLoopPingPong(1)
        .SetOnComplete([self] {
            if (self && !self->_hasBeenRecolted) self->SwingLid(static_cast<float>(engine::Random::Range(2, 5)));
        });
}

void TR_Chest::SetMoneyChest(int moneyAmount) {
    _moneyAmount = moneyAmount;
    _chestType = ChestType::Money;
    if (_moneyText) _moneyText->text = std::to_string(moneyAmount);
}

void TR_Chest::SetSkinChest(ShopItem_Spawnable* associatedSpawnable) {
    _skinToUnlock = associatedSpawnable;
    _chestType = ChestType::Skin;
    if (_moneyText) _moneyText->gameObject().SetActive(false);
}

void TR_Chest::Action() {
    Log::Debug("CALLED CHEST ACTION A");
    // The key is only checked here; CollectReward uses it once the animation is over.
    if (TR_KeyManager::Instance()->CurrentKeyNumber() <= 0) return;
    Log::Debug("CALLED CHEST ACTION B");
    VibrationManager::VibrateLight();
    if (!_chestVisual) return CollectReward();
    engine::Ref<TR_Chest> self(this);
    engine::Tweens::Value(*_chestVisual, 0.0f, 1.0f, _onOpenAnimationTime,
                          [self](float t) {
                              if (self) self->OpenAnimationUpdate(t);
                          })
        .SetEase(_onOpenAnimationEase)
        .SetOnComplete([self] {
            if (!self) return;
            if (self->_chestUpObject) {
                // The idle swing may still be turning the lid, so its tweens are cancelled before
                // the lid opens to 65 degrees.
                engine::Tweens::CancelAll(*self->_chestUpObject);
                engine::Tweens::RotateLocal(*self->_chestUpObject, {0.0f, 0.0f, 65.0f}, 0.1f);
            }
            // With no update function this tween is a plain timer, there only for its completion.
            engine::Tweens::Value(self->gameObject(), 0.0f, 1.0f, self->_delayAfterAnimation, nullptr)
                .SetOnComplete([self] {
                    if (self) self->CollectReward();
                });
        });
}

void TR_Chest::OpenAnimationUpdate(float t) {
    if (!_chestVisual) return;
    t = std::clamp(t, 0.0f, 1.0f);
    // Blends the angle numbers rather than the rotations: from 30 to 390, t = 0.5 gives 210. Start
    // and target are the same rotation, so a blend of rotations would not turn the chest at all.
    _chestVisual->transform().SetLocalEulerAngles(_localEulerAnglesAtStart + (_localEulerAnglesTarget - _localEulerAnglesAtStart) * t);
}

void TR_Chest::CollectReward() {
    auto* keys = TR_KeyManager::Instance();
    // Counted again because another chest may have used the last key while this one was opening.
    if (keys->CurrentKeyNumber() <= 0) return;
    if (_chestVisual) engine::Tweens::Scale(*_chestVisual, glm::vec3(0.0f), _chestScaleDownTime);
    if (_hasBeenRecolted) return;
    // Set before the payout, so a second opening of the same chest that finishes later gives no
    // reward and uses no key.
    _hasBeenRecolted = true;
    std::string message;
    // A skin chest whose item is unset or gone takes the money branch and pays _moneyAmount.
    if (_chestType == ChestType::Skin && _skinToUnlock) {
        RevealSkin();
        message = "Collected Skin";
    } else {
        RevealMoney();
        message = fmt::format("Collected {}Money", _moneyAmount);
    }
    Log::Debug(message);
    VibrationManager::VibrateHeavy();
    keys->UseKey();
}

void TR_Chest::PlayEffect(const engine::ParticleSystem* effect) {
    if (!effect) return;
    const auto& t = transform();
    // The copy has no parent, so it does not shrink with the chest. It sits 0.1 units against the
    // chest's forward axis and is turned half a turn about the chest's y axis, to face that way.
    auto& copy = engine::Instantiate(effect->gameObject(), nullptr, t.position() - t.forward() * 0.1f, glm::quat(1, 0, 0, 0));
    copy.transform().SetRotation(t.rotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    if (auto* fx = copy.GetComponent<engine::ParticleSystem>()) fx->Play();
}

void TR_Chest::RevealSkin() {
    if (_spinSprite) _spinSprite->SetActive(true);
    if (_skinDisplayerOffset && _skinToUnlock->ObjectToSpawn()) {
        auto& copy = engine::Instantiate(*_skinToUnlock->ObjectToSpawn(), _skinDisplayerOffset.get());
        copy.transform().localPosition = glm::vec3(0.0f);
        copy.SetActive(true);
        copy.transform().localScale = glm::vec3(0.0f);
        engine::Tweens::Scale(copy, glm::vec3(1.0f), _scaleUpTime);
        copy.transform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
        copy.AddComponent<RotationScript>().rotationSpeed = {0.0f, 50.0f, 0.0f};
    }
    PlayEffect(_onChestSkinOpenedParticle.get());
    if (_skinNameText) {
        _skinNameText->text = _skinToUnlock->displayName.empty() ? _skinToUnlock->UniqueID() : _skinToUnlock->displayName;
        // When the text has a parent, that object is shown and scaled, so the name grows together
        // with whatever else it holds.
        auto& plate = _skinNameText->gameObject().parent() ? *_skinNameText->gameObject().parent() : _skinNameText->gameObject();
        plate.SetActive(true);
        plate.transform().localScale = glm::vec3(0.0f);
        engine::Tweens::Scale(plate, glm::vec3(1.0f), _scaleUpTime).SetEase(_scaleUpEase);
    }
    // Unlocked, not equipped: the player equips it in the shop.
    _skinToUnlock->Unlock();
}

void TR_Chest::RevealMoney() {
    if (_spinSprite) _spinSprite->SetActive(false);
    for (engine::GameObject* o : {_moneyIcone ? &_moneyIcone->gameObject() : nullptr,
                                  _moneyText ? &_moneyText->gameObject() : nullptr}) {
        if (!o) continue;
        o->SetActive(true);
        o->transform().localScale = glm::vec3(0.0f);
        engine::Tweens::Scale(*o, glm::vec3(1.0f), _scaleUpTime).SetEase(_scaleUpEase);
    }
    // Start disabled the icon component and not its object, so activating the object in the loop
    // would not be enough to show it.
    if (_moneyIcone) _moneyIcone->SetEnabled(true);
    PlayEffect(_onChestMoneyOpenedParticle.get());
    if (CurrencyManager::Instance) CurrencyManager::Instance->AddCurrency(_moneyAmount, 0.5f);
}
