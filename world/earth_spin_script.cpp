/*
 * Turns its object by speed times the frame's duration, so the spin is alike at every frame rate.
 */
#include "world/earth_spin_script.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/game_object.h"
#include "platform/time.h"

void EarthSpinScript::Update() {
    auto& t = transform();
    const glm::quat turn = glm::angleAxis(glm::radians(speed * engine::Time::deltaTime()), glm::vec3(0, 1, 0));
    t.SetRotation(turn * t.rotation());
}
