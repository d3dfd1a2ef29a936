#include "world/globe_geometry.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/transform.h"

namespace globe_geometry {

glm::vec3 PointOnGlobe(float latitude, float longitude, float radius) {
    const float lat = glm::radians(latitude), lon = glm::radians(longitude);
    return radius * glm::vec3(std::cos(lat) * std::sin(lon), std::sin(lat), -std::cos(lat) * std::cos(lon));
}

glm::vec3 FacingAngles(float latitude, float longitude) {
    // Spin the meridian to the front, then tilt the parallel down to the
    // equator's height: north stays up.
    const glm::quat spin = glm::angleAxis(glm::radians(longitude), glm::vec3(0, 1, 0));
    const glm::quat tilt = glm::angleAxis(glm::radians(-latitude), glm::vec3(1, 0, 0));
    return engine::Transform::QuatToEuler(tilt * spin);
}

}  // namespace globe_geometry
