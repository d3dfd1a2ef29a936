#pragma once
// A directional light for flat shading: it shines along its object's forward
// axis. A face of normal n gets ambient + intensity * max(0, dot(n, -direction))
// of the light's colour.
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/transform.h"

namespace engine {

class Light : public Behaviour<Light> {
public:
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float ambient = 0.35f;  // light reaching faces turned away

    glm::vec3 direction() const { return transform().forward(); }
};

}  // namespace engine
