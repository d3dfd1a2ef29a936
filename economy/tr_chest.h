#pragma once
// One chest of the treasure room. It idles with its lid swinging; a tap while
// a key is held spins it, pops the lid, reveals and pays its content (a sum
// of currency, or the room's skin) and uses one key.
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ease.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/ref.h"
#include "platform/ui.h"

class ShopItem_Spawnable;

enum class ChestType : int { Money = 0, Skin = 1 };

class TR_Chest : public engine::Behaviour<TR_Chest> {
public:
    TR_Chest();

    engine::Ref<engine::GameObject> _skinDisplayerOffset;
    engine::Ref<engine::GameObject> _spinSprite;
    engine::Ref<engine::ParticleSystem> _onChestMoneyOpenedParticle;  // templates
    engine::Ref<engine::ParticleSystem> _onChestSkinOpenedParticle;
    engine::Ref<engine::GameObject> _chestUpObject;
    float _openAnimationTime = 0.8f;
    float _opennessValue = 25.0f;
    engine::Ease _idleAnimationEase = engine::Ease::InOutSine;
    float _onOpenAnimationTime = 0.2f;
    engine::Ease _onOpenAnimationEase = engine::Ease::InOutQuad;
    float _delayAfterAnimation = 0.1f;
    float _scaleUpTime = 0.2f;
    float _chestScaleDownTime = 0.2f;
    engine::Ease _scaleUpEase = engine::Ease::OutBack;
    engine::Ref<engine::Image> _moneyIcone;
    engine::Ref<engine::GameObject> _chestVisual;
    ChestType _chestType = ChestType::Money;
    engine::Ref<engine::Text> _moneyText;
    // The won skin's name, shown with its model (the money pill's place).
    engine::Ref<engine::Text> _skinNameText;
    bool _hasBeenRecolted = false;
    engine::Ref<ShopItem_Spawnable> _skinToUnlock;
    int _moneyAmount = 0;
    glm::vec3 _localEulerAnglesAtStart{0.0f};
    glm::vec3 _localEulerAnglesTarget{0.0f};

    ChestType chestType() const { return _chestType; }
    bool HasBeenRecolted() const { return _hasBeenRecolted; }

    void Start() override;
    void Action();
    void SetMoneyChest(int moneyAmount);
    void SetSkinChest(ShopItem_Spawnable* associatedSpawnable);
    void OpenAnimationUpdate(float t);
    void CollectReward();

private:
    void SwingLid(float delay);
    void PlayEffect(const engine::ParticleSystem* effect);
    void RevealSkin();
    void RevealMoney();
};
