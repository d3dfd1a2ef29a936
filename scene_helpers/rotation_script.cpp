/*
 * Start chooses between two ways of turning: with pingPong it sets up a looping tween, otherwise
 * Update rotates the object itself.
 */
#include "scene_helpers/rotation_script.h"

#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/tween.h"

void RotationScript::Start() {
    selfTransform = &transform();
    if (!pingPong) return;
    auto swing = engine::Tweens::RotateLocal(gameObject(), pingPongRotation, pingPongTime);
    if (!PingPongEase.empty()) swing.SetEase(PingPongEase);
    swing.SetLoopPingPong(-1);
}

// A swinging object belongs to its tween alone.
void RotationScript::Update() {
    // The flag is read each frame but the tween is created only in Start, so setting pingPong
    // later stops the spin without starting a swing.
    if (pingPong || !selfTransform) return;
    selfTransform->Rotate(rotationSpeed * engine::Time::deltaTime());
}
