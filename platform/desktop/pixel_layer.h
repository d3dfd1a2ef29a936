#pragma once
// A picture kept in memory: 32-bit pixels (0xAARRGGBB), rows packed one after
// another. The renderer draws the 3D view and composes the frame in these,
// and hands SDL only the finished picture.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine::desktop {

struct PixelLayer {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    void Resize(glm::ivec2 size) {
        width = size.x;
        height = size.y;
        pixels.assign(size_t(width) * size_t(height), 0u);
    }
    uint32_t* row(int y) { return pixels.data() + size_t(y) * size_t(width); }
    const uint32_t* row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
    int pitch() const { return width * 4; }
};

inline uint32_t PackColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

}  // namespace engine::desktop
