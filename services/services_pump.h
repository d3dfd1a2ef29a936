#pragma once
// ServicesPump: once per frame, lets the outside services deliver what
// arrived (the ad network's notifications, web answers) on the main thread.
// Lives for the whole run; the scene makes it only once.
#include "platform/component.h"
#include "platform/ref.h"

class ServicesPump : public engine::Behaviour<ServicesPump> {
public:
    inline static engine::Ref<ServicesPump> instance;
    void Awake() override;
    void Update() override;
};
