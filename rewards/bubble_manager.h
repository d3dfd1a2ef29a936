#pragma once
// BubbleManager: now and then during a match, sends a reward bubble across
// the studio from one spawn point to another. The match director starts the
// cycle when a match begins and stops it when it ends; a crossing bubble
// stops the cycle and restarts it when it arrives.
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

class BubbleManager : public engine::Behaviour<BubbleManager> {
public:
    BubbleManager();
    inline static engine::Ref<BubbleManager> instance;

    // Designer values (content/rewards.json, "bubbles").
    std::vector<engine::Ref<engine::GameObject>> bubble;     // templates
    std::vector<engine::Ref<engine::GameObject>> listSpawn;  // start and end points
    glm::vec2 timeMoving{6.0f, 9.0f};
    float chanceSpawn = 50.0f;
    glm::vec2 timeSpawn{4.0f, 8.0f};
    glm::vec2 bob{-150.0f, -100.0f};  // how far a crossing bubble bobs (canvas units, down)

    void Awake() override;
    void Update() override;

    void StartSpawn();
    void StopSpawn();
    // The match is over: no more bubbles, and those crossing go at once, so
    // that none crosses the end screens.
    void EndSpawn();
    void SpawnBubble();

private:
    bool ended_ = false;
};
