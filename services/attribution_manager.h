#pragma once
// AttributionManager: configures and starts the install-attribution service
// once per run. Token and secret are settings and never reach a log.
#include <cstdint>
#include <string>

#include "platform/component.h"

class AttributionManager : public engine::Behaviour<AttributionManager> {
public:
    bool m_isDebug = true;
    std::string m_appToken;
    std::int32_t m_secretVariable1 = 0, m_secretVariable2 = 0, m_secretVariable3 = 0, m_secretVariable4 = 0,
                 m_secretVariable5 = 0;

    void Awake() override;
};
