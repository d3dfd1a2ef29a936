/*
 * Passes unscaled frame time to the services, so they keep advancing while SocialManager holds the
 * time scale at zero.
 */
#include "services/services_pump.h"

#include "platform/engine.h"
#include "platform/services/services.h"
#include "platform/time.h"

void ServicesPump::Awake() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void ServicesPump::Update() { engine::Services::Update(engine::Time::unscaledDeltaTime()); }
