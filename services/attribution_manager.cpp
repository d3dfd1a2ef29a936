/*
 * Copies the component's settings into a config and starts the attribution service on Awake.
 * m_isDebug picks Sandbox with Debug logging, otherwise Production with Info.
 */
#include "services/attribution_manager.h"

#include "platform/engine.h"
#include "platform/services/services.h"

void AttributionManager::Awake() {
    // Keeps this object alive across scene loads.
    engine::DontDestroyOnLoad(gameObject());
    engine::AttributionConfig config;
    config.appToken = m_appToken;
    config.environment = m_isDebug ? engine::AttributionEnvironment::Sandbox : engine::AttributionEnvironment::Production;
    config.logLevel = m_isDebug ? engine::AttributionLogLevel::Debug : engine::AttributionLogLevel::Info;
    config.secret = {m_secretVariable1, m_secretVariable2, m_secretVariable3, m_secretVariable4, m_secretVariable5};
    engine::Services::Get().attribution->Start(config);
}
