#pragma once
// Keeps a UI element over a point of the 3D scene as the main camera moves
// (a tap zone or a label over a 3D object). The element's parent must be a
// full-screen rectangle centred on the canvas.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

class CanvasFollower : public engine::Behaviour<CanvasFollower> {
public:
    engine::Ref<engine::GameObject> target;
    glm::vec2 offset{0.0f};  // canvas units

    void LateUpdate() override;
};
