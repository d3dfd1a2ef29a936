/*
 * Puts the attribution settings into words and logs the desktop's start with them; no request is
 * made here.
 */
#include "platform/services/attribution.h"

#include "platform/log.h"

namespace engine {

std::string_view ToString(AttributionEnvironment environment) {
    switch (environment) {
    case AttributionEnvironment::Sandbox: return "Sandbox";
    case AttributionEnvironment::Production: return "Production";
    }
    // Reached only by a value cast from outside the enumerators, since each of those returns
    // above.
    return "?";
}

std::string_view ToString(AttributionLogLevel level) {
    switch (level) {
    case AttributionLogLevel::Verbose: return "Verbose";
    case AttributionLogLevel::Debug: return "Debug";
    case AttributionLogLevel::Info: return "Info";
    case AttributionLogLevel::Warning: return "Warning";
    case AttributionLogLevel::Error: return "Error";
    case AttributionLogLevel::Suppress: return "Suppress";
    }
    return "?";
}

// Tells whether a token is present without writing it, and leaves the secret out. A default
// configuration gives "environment Sandbox, log level Info, no app token".
std::string Describe(const AttributionConfig& config) {
    return "environment " + std::string(ToString(config.environment)) + ", log level " +
           std::string(ToString(config.logLevel)) + (config.appToken.empty() ? ", no app token" : ", app token set");
}

void DesktopAttribution::Start(const AttributionConfig& config) {
    Log::Info("Attribution: started on the desktop (" + Describe(config) + "); nothing is sent");
}

}  // namespace engine
