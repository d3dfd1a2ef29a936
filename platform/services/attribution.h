#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warning, Error, Suppress };

std::string_view ToString(AttributionEnvironment environment);
std::string_view ToString(AttributionLogLevel level);

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    // The app secret: its identifier, then its four parts, in that order.
    std::array<std::int32_t, 5> secret{};
};

// Environment and log level only: token and secret are build secrets and
// must never reach a log.
std::string Describe(const AttributionConfig& config);

// The install-attribution SDK: configured and started once per run.
class Attribution {
public:
    virtual ~Attribution() = default;
    virtual void Start(const AttributionConfig& config) = 0;
};

// Test double: the configuration of every Start, in order.
class RecordingAttribution : public Attribution {
public:
    void Start(const AttributionConfig& config) override { starts.push_back(config); }
    std::vector<AttributionConfig> starts;
};

// Desktop: nothing to attribute; logs the start (without secrets).
class DesktopAttribution : public Attribution {
public:
    void Start(const AttributionConfig& config) override;
};

}  // namespace engine
