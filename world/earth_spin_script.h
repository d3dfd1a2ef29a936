#pragma once
// Idle spin of the globe: turns its object about the world vertical axis.
#include "platform/component.h"

class EarthSpinScript : public engine::Behaviour<EarthSpinScript> {
public:
    float speed = 10.0f;  // degrees per second
    void Update() override;
};
