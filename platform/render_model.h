#pragma once
// Everything the renderer draws or the game drives in the 3D scene: cameras,
// materials and mesh renderers, particle effects, animators with IK, 3D text
// and the light. Render layers are GameObject::layer names ("Default", "UI").
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/light.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/text_mesh.h"
