#pragma once
// StudioSpinner: turns its object about its own axes at a steady speed (the
// searching indicator, the league globe).
#include <glm/glm.hpp>

#include "platform/component.h"

class StudioSpinner : public engine::Behaviour<StudioSpinner> {
public:
    glm::vec3 degreesPerSecond{0.0f, 0.0f, 180.0f};

    void Update() override;
};
