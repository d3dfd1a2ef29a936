/*
 * Turns a window placement into JSON text and back, and carries it into the options a window is
 * opened with. Loaded text yields a placement only if its four numbers pass the parser's checks.
 * The position is tested later, against the displays present when the placement is applied.
 */
#include "platform/desktop/window_placement.h"

#include <nlohmann/json.hpp>

#include "platform/data_folder.h"
#include "platform/log.h"

namespace engine::desktop {

namespace {
constexpr int kMinSize = 160;
constexpr int kMaxSize = 16384;

// True when the window's title bar area would be on some screen.
bool OnAScreen(glm::ivec2 pos, glm::ivec2 size) {
    // Without SDL video there are no displays to ask about, so the caller drops the position.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const SDL_Rect win{pos.x, pos.y, size.x, std::min(size.y, 64)};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect screen, overlap;
        if (SDL_GetDisplayBounds(i, &screen) == 0 && SDL_IntersectRect(&win, &screen, &overlap)) return true;
    }
    return false;
}
}  // namespace

std::string PlacementJson(const WindowPlacement& p) {
    nlohmann::json j = {{"x", p.position.x},      {"y", p.position.y},          {"width", p.size.x},
                        {"height", p.size.y},     {"fullscreen", p.fullscreen}};
    return j.dump(2) + "\n";
}

std::optional<WindowPlacement> ParsePlacement(const std::string& text, std::string& problem) {
    // With exceptions off, malformed text gives a discarded value, which the object test below
    // turns away along with arrays and bare numbers.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    auto integer = [&](const char* key, int& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) {
            problem = std::string("'") + key + "' should be a whole number";
            return false;
        }
        // Read as signed, a whole number past 2^63 would wrap round to a
        // negative one that fits.
        const bool huge = it->is_number_unsigned() && it->get<unsigned long long>() > 1000000;
        // One past the limit, so the range check below rejects it; 2^64 - 1 would otherwise read
        // as -1 and pass.
        const long long v = huge ? 1000001 : it->get<long long>();
        if (v < -1000000 || v > 1000000) {
            problem = std::string("'") + key + "' is out of range";
            return false;
        }
        out = static_cast<int>(v);
        return true;
    };
    WindowPlacement p;
    if (!integer("x", p.position.x) || !integer("y", p.position.y) || !integer("width", p.size.x) ||
        !integer("height", p.size.y))
        return std::nullopt;
    if (p.size.x < kMinSize || p.size.y < kMinSize || p.size.x > kMaxSize || p.size.y > kMaxSize) {
        problem = "the size is out of range";
        return std::nullopt;
    }
    auto fs = j.find("fullscreen");
    // Optional, unlike the numbers: a missing or non-boolean value means windowed and does not
    // reject the placement.
    p.fullscreen = fs != j.end() && fs->is_boolean() && fs->get<bool>();
    return p;
}

std::optional<WindowPlacement> LoadPlacement() {
    std::optional<std::string> text = DataFolder::Read(kWindowFile);
    // No text to read is not reported; only text that fails to parse is logged.
    if (!text) return std::nullopt;
    std::string problem;
    std::optional<WindowPlacement> p = ParsePlacement(*text, problem);
    if (!p) Log::Warning(std::string(kWindowFile) + ": " + problem + "; the window opens at its default place");
    return p;
}

bool SavePlacement(const WindowPlacement& p) { return DataFolder::Write(kWindowFile, PlacementJson(p)); }

void ApplyPlacement(const WindowPlacement& p, WindowOptions& o) {
    o.width = p.size.x;
    o.height = p.size.y;
    o.fullscreen = p.fullscreen;
    // With one 1920-wide screen at x 0, a saved x of 2500 overlaps nothing, so the position is
    // cleared while the size stays.
    if (OnAScreen(p.position, p.size))
        o.position = p.position;
    else
        o.position.reset();
}

}  // namespace engine::desktop
