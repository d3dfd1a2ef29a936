#pragma once
// Lines up the children of a HUD row (the cells of a progress grid or of the
// results board, which the game creates on top of each other) from left to
// right, centred on the row, closing up when they would overflow it.
#include "platform/component.h"

class HudRowLayout : public engine::Behaviour<HudRowLayout> {
public:
    float spacing = 56.0f;    // centre to centre, canvas units
    float maxWidth = 600.0f;  // first to last centre at most this far apart

    void Start() override { Arrange(); }
    // Cells appear when a match is set up; placing them every frame is cheap.
    void LateUpdate() override { Arrange(); }
    void Arrange();
    // Centre of child `i` of `count`.
    float OffsetOf(int i, int count) const;
};
