#pragma once
// Routes the frame's pointer events: a press goes to the topmost raycast
// target under it (honouring canvas groups); a release over the same button
// clicks it; pointer handlers of the pressed object (or its nearest handling
// ancestor) receive down, drag and up.
#include <glm/glm.hpp>

#include "platform/ref.h"

namespace engine {

class Engine;
class GameObject;
class Component;

class EventSystem {
public:
    void Process(Engine& engine);
    // The topmost object that takes a press at this canvas point, or null.
    GameObject* RaycastTop(Engine& engine, glm::vec2 canvasPoint);

private:
    Ref<GameObject> pressed_;
    Ref<Component> handler_;
    glm::vec2 last_{0.0f};
    glm::vec2 pressPos_{0.0f};
};

}  // namespace engine
