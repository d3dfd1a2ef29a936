#pragma once
// Where a latitude and longitude lie on the league globe, and how the globe
// turns to face them. In the globe's own axes the point at latitude 0,
// longitude 0 faces the viewer (-z), north is up (+y) and east is to the
// viewer's right (+x); the scene places the globe with its -z towards the
// camera.
#include <glm/glm.hpp>

namespace globe_geometry {

// The point of a sphere of the given radius, in the globe's axes (degrees).
glm::vec3 PointOnGlobe(float latitude, float longitude, float radius);
// Euler angles (degrees, the engine's order) that turn the globe so that the
// point faces the viewer with north kept up.
glm::vec3 FacingAngles(float latitude, float longitude);

}  // namespace globe_geometry
