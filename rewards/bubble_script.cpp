/*
 * Moves a bubble with two independent tweens: a looping bob on y, and a crossing on x whose
 * completion restarts the spawn cycle and destroys the bubble. A tap either collects at once or
 * goes through RewardedButton's video path, with the tweens paused meanwhile. Both payment paths
 * share paid_, so one bubble adds its amount at most once.
 */
#include "rewards/bubble_script.h"

#include "economy/currency_manager.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "platform/tween.h"
#include "rewards/bubble_manager.h"
#include "services/vibration_manager.h"

// The tap is bound on each copy: a template's own callbacks never run.
void BubbleScript::Awake() {
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        engine::Ref<BubbleScript> self(this);
        button->onClick = {[self] {
            if (self) self->Tap();
        }};
    }
}

void BubbleScript::Start() {
    if (isRewarded) RewardedButton::Start();
    if (amountText) amountText->text = std::to_string(amount);
}

void BubbleScript::GoTo(engine::GameObject& posToGo, float time) {
    if (BubbleManager::instance) BubbleManager::instance->StopSpawn();
    const float y = transform().localPosition.y;
    const glm::vec2 bob = BubbleManager::instance ? BubbleManager::instance->bob : glm::vec2(-150.0f, -100.0f);
    // Whole units from bob.x up to, but not including, bob.y: with y at 40 and a draw of -120, the
    // bubble swings between 40 and -80.
    const int d = engine::Random::Range(static_cast<int>(bob.x), static_cast<int>(bob.y));
    const float bobTime = engine::Random::Range(1.0f, 2.0f);
    engine::Tweens::MoveLocalY(gameObject(), y + static_cast<float>(d), bobTime)
        .SetEase(engine::Ease::InOutQuad)
        .SetLoopPingPong();
    // The destination's x in this bubble's parent (the manager).
    const glm::vec3 world = posToGo.transform().position();
    // MoveLocalX works in the parent's space, so the world point goes through the parent's inverse
    // matrix; without a parent, local and world x agree.
    const auto* parent = transform().parent();
    const float toX = parent ? (glm::inverse(parent->localToWorld()) * glm::vec4(world, 1.0f)).x : world.x;
    engine::Ref<BubbleScript> self(this);
    engine::Tweens::MoveLocalX(gameObject(), toX, time).SetOnComplete([self] {
        if (!self) return;
        if (BubbleManager::instance) BubbleManager::instance->StartSpawn();
        engine::Destroy(self->gameObject());
    });
}

void BubbleScript::PlayParticles() {
    if (!collectParticules) return;
    // Detached before playing, keeping its world place, so that destroying the bubble does not
    // take the burst with it.
    collectParticules->gameObject().SetParent(nullptr, true);
    collectParticules->Play();
}

void BubbleScript::Tap() {
    if (isRewarded)
        ShowRewardedVideo(placementId);
    else
        Collect();
}

void BubbleScript::Collect() {
    if (paid_) return;  // one payment, even for two taps in one frame
    paid_ = true;
    VibrationManager::VibrateMedium();
    PlayParticles();
    engine::Destroy(gameObject());
    if (auto* currency = CurrencyManager::Instance.get()) currency->AddCurrency(amount, 1.0f);
}

void BubbleScript::ShowRewardedVideo(const std::string& placement) {
    RewardedButton::ShowRewardedVideo(placement);
    VibrationManager::VibrateMedium();
    // A paused crossing cannot complete during the video, so the bubble is still there to be paid
    // or resumed.
    engine::Tweens::Pause(gameObject());
    PlayParticles();
}

void BubbleScript::RewardedClosed() {
    RewardedButton::RewardedClosed();
    engine::Tweens::Resume(gameObject());
}

void BubbleScript::CollectReward() {
    RewardedButton::CollectReward();
    if (paid_) return;
    paid_ = true;
    engine::Destroy(gameObject());
    if (auto* currency = CurrencyManager::Instance.get()) currency->AddCurrency(amount, 1.0f);
}
