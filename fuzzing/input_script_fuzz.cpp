// Input scripts (--input-script): any text is either refused with a line
// number or gives events with usable times and points, in time order.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/desktop/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::desktop::InputScript script = engine::desktop::ParseInputScript(text);
    if (!script.ok()) {
        if (!script.events.empty() || script.error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    double last = 0;
    for (const auto& e : script.events) {
        const bool finite = std::isfinite(e.time) && std::isfinite(e.duration) && std::isfinite(e.from.x) &&
                            std::isfinite(e.from.y) && std::isfinite(e.to.x) && std::isfinite(e.to.y);
        if (!finite || e.time < last || e.duration < 0) std::abort();
        last = e.time;
    }
    return 0;
}
