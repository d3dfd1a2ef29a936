#pragma once
// Reward bubbles crossing the studio. Only what the match director calls; the
// spawner itself comes with the rewards.
#include "platform/component.h"
#include "platform/ref.h"

class BubbleManager : public engine::Component {
public:
    inline static engine::Ref<BubbleManager> instance;
    virtual void StartSpawn() = 0;
    virtual void StopSpawn() = 0;
};
