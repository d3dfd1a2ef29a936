#pragma once
// Scene-building tools that lay out copies of an object as children of their
// own object: a grid (ObjectRepeater) or a fan of turned copies
// (ObjectRepeaterRotation). The scene calls CloneTarget() once while it is
// built.
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

class ObjectRepeater : public engine::Behaviour<ObjectRepeater> {
public:
    engine::Ref<engine::GameObject> Target;
    glm::vec3 CloneCount{1.0f};  // per axis; compared as floats, so 2.5 makes three rows
    glm::vec3 DistanceBetweenClones{1.0f};

    // Row by row along z, column by column along x: one copy at height 0,
    // then the ones above it.
    void CloneTarget();
};

class ObjectRepeaterRotation : public engine::Behaviour<ObjectRepeaterRotation> {
public:
    engine::Ref<engine::GameObject> Target;
    int CloneCount = 0;
    bool UseLocalEulerAngles = false;
    glm::vec3 AngleBetweenClones{0.0f};

    // Copy i (from 0) turned by AngleBetweenClones x i.
    void CloneTarget();
};
