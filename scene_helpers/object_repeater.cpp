/*
 * Both tools check their target and count first, and on a bad value log an error and create
 * nothing. They then instantiate the target under their own object and place or turn each copy.
 * Earlier copies are not tracked, so a second call adds another full set on top of the first.
 */
#include "scene_helpers/object_repeater.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace {
engine::GameObject& CopyUnder(const engine::GameObject& target, engine::GameObject& parent) {
    return engine::Instantiate(target, &parent);
}
}  // namespace

void ObjectRepeater::CloneTarget() {
    if (!Target) {
        engine::Log::Error("Must Specify Target");
        return;
    }
    if (CloneCount.x < 1.0f || CloneCount.y < 1.0f || CloneCount.z < 1.0f) {
        engine::Log::Error("Clone count must be at least 1 in X,Y,Z");
        return;
    }
    const glm::vec3 d = DistanceBetweenClones;
    for (int z = 0; static_cast<float>(z) < CloneCount.z; ++z) {
        for (int x = 0; static_cast<float>(x) < CloneCount.x; ++x) {
            // This is the copy for y = 0, which is why the inner loop starts at 1. A CloneCount of
            // 2, 3, 2 makes 2 x 3 x 2 = 12 copies.
            CopyUnder(*Target, gameObject()).transform().localPosition = {x * d.x, 0.0f, z * d.z};
            for (int y = 1; static_cast<float>(y) < CloneCount.y; ++y)
                CopyUnder(*Target, gameObject()).transform().localPosition = {x * d.x, y * d.y, z * d.z};
        }
    }
}

void ObjectRepeaterRotation::CloneTarget() {
    if (!Target) {
        engine::Log::Error("Must Specify Target");
        return;
    }
    if (CloneCount <= 0) {
        engine::Log::Error("Clone count must be at least 1");
        return;
    }
    for (int i = 0; i < CloneCount; ++i) {
        auto& copy = CopyUnder(*Target, gameObject());
        // Copy 0 gets zero angles; with a step of 90 about y, four copies get 0, 90, 180 and 270.
        const glm::vec3 angles = AngleBetweenClones * static_cast<float>(i);
        if (UseLocalEulerAngles)
            copy.transform().SetLocalEulerAngles(angles);
        else
            copy.transform().SetEulerAngles(angles);
    }
}
