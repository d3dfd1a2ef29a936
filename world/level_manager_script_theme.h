#pragma once
// One studio set (theme); the league set shows the localisation's flag on the
// first material of Matflag.
#include "platform/component.h"
#include "platform/mesh_renderer.h"
#include "platform/ref.h"

class ScriptTheme : public engine::Behaviour<ScriptTheme> {
public:
    bool isLeague = false;
    engine::Ref<engine::MeshRenderer> Matflag;
};
