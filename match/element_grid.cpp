/*
 * Shows the state of a grid cell by scaling one marker object per state between zero and full
 * size. Init must run first, since it fills the map that Marker searches. Both SetState forms hide
 * the previous marker and record the new state; the one with a spawn spot can play the fly-in, the
 * other pops the marker up already settled.
 */
#include "match/element_grid.h"

#include "platform/tween.h"
#include "services/vibration_manager.h"

using engine::Ease;
using engine::Tweens;

namespace {
constexpr float kPopTime = 0.15f;
constexpr float kLandTime = 0.2f;
constexpr float kFlightDelay = 0.75f;
constexpr float kFlightTime = 0.5f;
}  // namespace

const char* ElementGrid::StateName(State state) {
    switch (state) {
        case State::normal: return "normal";
        case State::current: return "current";
        case State::validate: return "validate";
        case State::wrong: return "wrong";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "normal";
}

void ElementGrid::Init() {
    for (auto& entry : listState) {
        dicoState[entry.state] = entry.stateObj;
        if (entry.stateObj) entry.stateObj->transform().localScale = glm::vec3(0.0f);
    }
    currentState = State::normal;
}

engine::GameObject* ElementGrid::Marker(State state) const {
    auto it = dicoState.find(state);
    return it == dicoState.end() ? nullptr : it->second.get();
}

void ElementGrid::HidePrevious() {
    // The normal marker is not shrunk, so it keeps its scale under the marker of the next state.
    if (currentState == State::normal) return;
    if (auto* previous = Marker(currentState)) previous->transform().localScale = glm::vec3(0.0f);
}

void ElementGrid::SetState(State state, engine::GameObject* posToSpawn) {
    HidePrevious();
    currentState = state;
    engine::GameObject* marker = Marker(state);
    if (!marker) return;
    if (state == State::normal || state == State::current) {
        VibrationManager::VibrateLight();
        Tweens::Scale(*marker, glm::vec3(1.0f), kPopTime).SetEase(Ease::OutBack);
        return;
    }
    // The settled child stays hidden during the flight; FlyIn's last callback shows it.
    ShowSettled(*marker, false);
    FlyIn(*marker, posToSpawn);
}

// The mark lands big at the answer spot, bounces, then flies back into the cell.
void ElementGrid::FlyIn(engine::GameObject& marker, engine::GameObject* posToSpawn) {
    if (posToSpawn) {
        marker.transform().SetPosition(posToSpawn->transform().position());
        marker.transform().SetRotation(posToSpawn->transform().rotation());
    }
    marker.transform().localScale = glm::vec3(spawnScale);
    // The callbacks run later, when the marker may be gone, so they hold a Ref and test it before
    // use.
    engine::Ref<engine::GameObject> target(marker);
    Tweens::Scale(marker, glm::vec3(spawnScale * 0.6f), kLandTime)
        .SetEase(Ease::OutBounce)
        .SetOnComplete([target] {
            VibrationManager::VibrateMedium();
            if (!target) return;
            // Move, turn and scale share delay and time, so they end together at the parent's
            // origin, 0.2 + 0.75 + 0.5 = 1.45 seconds after the start.
            Tweens::MoveLocal(*target, glm::vec3(0.0f), kFlightTime).SetDelay(kFlightDelay);
            Tweens::RotateLocal(*target, glm::vec3(0.0f), kFlightTime).SetDelay(kFlightDelay);
            Tweens::Scale(*target, glm::vec3(1.0f), kFlightTime).SetDelay(kFlightDelay).SetOnComplete([target] {
                if (target) ShowSettled(*target, true);
            });
        });
}

void ElementGrid::ShowSettled(engine::GameObject& marker, bool on) {
    engine::GameObject* settled = marker.FindChild(kSettledName);
    if (!settled) return;
    // A pop still running would go on changing the scale set below.
    Tweens::CancelAll(*settled);
    if (on)
        Tweens::Scale(*settled, glm::vec3(1.0f), kPopTime).SetEase(Ease::OutBack);
    else
        settled->transform().localScale = glm::vec3(0.0f);
}

void ElementGrid::SetState(State state) {
    HidePrevious();
    currentState = state;
    if (auto* marker = Marker(state)) {
        Tweens::Scale(*marker, glm::vec3(1.0f), kPopTime).SetEase(Ease::OutBack);
        ShowSettled(*marker, true);
    }
}
