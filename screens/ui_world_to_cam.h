#pragma once
// Keeps a world-space UI element turned towards the main camera.
#include "platform/camera.h"
#include "platform/component.h"
#include "platform/ref.h"

class UIWorldToCam : public engine::Behaviour<UIWorldToCam> {
public:
    engine::Ref<engine::Camera> mainCamera;
    bool inverse = false;

    void Start() override;
    void Update() override;
};
