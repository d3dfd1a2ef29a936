#include "app/web/canvas_presenter.h"

#include <emscripten.h>

#include <algorithm>

namespace engine::web {

namespace {
// Rows [y, y + h) of the output (w pixels wide, at `rgba` in the game's
// memory) copied into the canvas's picture, of which the rectangle (x, y, rw, h)
// is put into the canvas.
EM_JS(void, qs_put_canvas, (const void* rgba, int w, int hgt, int x, int y, int rw, int h), {
    var c = Module["canvas"];
    var p = Module.qsPut || (Module.qsPut = {});
    if (p.canvas !== c) {
        p.ctx = c.getContext("2d");
        p.canvas = c;
        p.image = null;
    }
    if (!p.image || p.image.width !== w || p.image.height !== hgt) p.image = p.ctx.createImageData(w, hgt);
    var rowBytes = w * 4;
    p.image.data.set(new Uint8Array(wasmMemory.buffer, rgba + y * rowBytes, h * rowBytes), y * rowBytes);
    p.ctx.putImageData(p.image, 0, 0, x, y, rw, h);
});

// ARGB8888 (0xAARRGGBB) to the canvas's R, G, B, A bytes, opaque as SDL's
// window surface is.
inline uint32_t CanvasPixel(uint32_t v) {
    return 0xFF000000u | (v & 0x0000FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
}
}  // namespace

void CanvasPresenter::Begin(glm::ivec2 output, glm::ivec2 origin, bool whole) {
    if (output != size_) {
        size_ = output;
        // Black where the view does not reach (the bars beside or above it).
        rgba_.assign(size_t(std::max(0, output.x)) * size_t(std::max(0, output.y)), 0xFF000000u);
        whole = true;
    } else if (whole) {
        std::fill(rgba_.begin(), rgba_.end(), 0xFF000000u);
    }
    origin_ = origin;
    whole_ = whole;
}

void CanvasPresenter::TakeRows(const SDL_Rect& area, int first, int end, const Uint8* pixels, int pitch) {
    const int x0 = std::max(0, area.x + origin_.x), x1 = std::min(size_.x, area.x + area.w + origin_.x);
    if (x1 <= x0) return;
    for (int y = area.y + first; y < area.y + end; ++y) {
        const int oy = y + origin_.y;
        if (oy < 0 || oy >= size_.y) continue;
        const auto* from = reinterpret_cast<const uint32_t*>(pixels + (y - area.y) * pitch) + (x0 - area.x - origin_.x);
        uint32_t* to = rgba_.data() + size_t(oy) * size_t(size_.x) + x0;
        for (int i = 0, n = x1 - x0; i < n; ++i) to[i] = CanvasPixel(from[i]);
    }
}

void CanvasPresenter::Put(const std::vector<SDL_Rect>& areas) {
    if (size_.x <= 0 || size_.y <= 0) return;
    auto put = [&](int x, int y, int w, int h) {
        x = std::max(0, x), y = std::max(0, y);
        w = std::min(size_.x - x, w), h = std::min(size_.y - y, h);
        if (w > 0 && h > 0) qs_put_canvas(rgba_.data(), size_.x, size_.y, x, y, w, h);
    };
    if (whole_) {
        put(0, 0, size_.x, size_.y);
    } else {
        for (const SDL_Rect& a : areas) put(a.x + origin_.x, a.y + origin_.y, a.w, a.h);
    }
    whole_ = false;
}

}  // namespace engine::web
