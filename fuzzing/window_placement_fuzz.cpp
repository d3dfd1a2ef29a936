// The window's place between runs ("window.json" in the data folder): any
// bytes are read or refused with a reason; what is read holds the file's own
// numbers, within their ranges, and reads back as written once the game
// writes it again at close.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/desktop/window_placement.h"

namespace {
// The placement's number is the file's number, not a wrapped copy of it.
bool SameNumber(const nlohmann::json& doc, const char* key, int value) {
    auto it = doc.find(key);
    if (it == doc.end()) return false;
    if (it->is_number_unsigned()) return value >= 0 && it->get<uint64_t>() == static_cast<uint64_t>(value);
    return it->is_number_integer() && it->get<int64_t>() == value;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::desktop;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto p = ParsePlacement(text, problem);
    if (!p) {
        if (problem.empty()) std::abort();
        return 0;
    }
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!SameNumber(doc, "x", p->position.x) || !SameNumber(doc, "y", p->position.y) ||
        !SameNumber(doc, "width", p->size.x) || !SameNumber(doc, "height", p->size.y))
        std::abort();
    const auto fs = doc.find("fullscreen");
    if (p->fullscreen != (fs != doc.end() && fs->is_boolean() && fs->get<bool>())) std::abort();
    if (p->position.x < -1000000 || p->position.x > 1000000 || p->position.y < -1000000 || p->position.y > 1000000 ||
        p->size.x < 160 || p->size.y < 160 || p->size.x > 16384 || p->size.y > 16384)
        std::abort();
    std::string again;
    const auto back = ParsePlacement(PlacementJson(*p), again);
    if (!back || back->position != p->position || back->size != p->size || back->fullscreen != p->fullscreen)
        std::abort();
    // Without a screen (video not started) the window is centred.
    WindowOptions options;
    ApplyPlacement(*p, options);
    if (options.position || options.width != p->size.x || options.height != p->size.y) std::abort();
    return 0;
}
