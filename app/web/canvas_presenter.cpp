#include "app/web/canvas_presenter.h"

#include <emscripten.h>

#include <algorithm>

namespace engine::web {

namespace {
// The w x h pixels at `rgba` in the game's memory (rows one after another)
// put into the canvas at (x, y). Shared memory cannot back a picture, so they
// are copied: rows across the whole canvas into a picture of its size, which
// Chrome puts fastest with a dirty rectangle; a narrower area into a picture
// of its own size over a buffer kept by the page (only its pixels copied).
EM_JS(void, qs_put_canvas, (const void* rgba, int x, int y, int w, int h), {
    var c = Module["canvas"];
    var p = Module.qsPut || (Module.qsPut = {});
    if (p.canvas !== c) {
        p.ctx = c.getContext("2d");
        p.canvas = c;
        p.whole = null;
        p.buffer = null;
    }
    var bytes = w * h * 4;
    var from = new Uint8Array(wasmMemory.buffer, rgba, bytes);
    if (x === 0 && w === c.width && y + h <= c.height) {
        if (!p.whole || p.whole.width !== c.width || p.whole.height !== c.height)
            p.whole = p.ctx.createImageData(c.width, c.height);
        p.whole.data.set(from, y * w * 4);
        p.ctx.putImageData(p.whole, 0, 0, 0, y, w, h);
        return;
    }
    if (!p.buffer || p.buffer.byteLength < bytes) p.buffer = new ArrayBuffer(Math.max(bytes, c.width * c.height * 4));
    var data = new Uint8ClampedArray(p.buffer, 0, bytes);
    data.set(from);
    p.ctx.putImageData(new ImageData(data, w, h), x, y);
});

// ARGB8888 (0xAARRGGBB) to the canvas's R, G, B, A bytes, opaque as SDL's
// window surface is.
inline uint32_t CanvasPixel(uint32_t v) {
    return 0xFF000000u | (v & 0x0000FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
}
}  // namespace

void CanvasPresenter::Begin(glm::ivec2 output, glm::ivec2 origin, bool whole, const std::vector<SDL_Rect>& areas) {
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
    areas_.clear();
    if (whole_) return;
    size_t at = 0;
    for (const SDL_Rect& a : areas) {
        const int x0 = std::max(0, a.x + origin_.x), x1 = std::min(size_.x, a.x + a.w + origin_.x);
        const int y0 = std::max(0, a.y + origin_.y), y1 = std::min(size_.y, a.y + a.h + origin_.y);
        if (x1 <= x0 || y1 <= y0) continue;
        areas_.push_back({a, x0, y0, x1 - x0, y1 - y0, at});
        at += size_t(x1 - x0) * size_t(y1 - y0);
    }
    if (packed_.size() < at) packed_.resize(at);
}

const CanvasPresenter::Packed* CanvasPresenter::Find(const SDL_Rect& area) const {
    for (const Packed& p : areas_)
        if (SDL_RectEquals(&p.area, &area)) return &p;
    return nullptr;
}

void CanvasPresenter::TakeRows(const SDL_Rect& area, int first, int end, const Uint8* pixels, int pitch) {
    const int x0 = std::max(0, area.x + origin_.x), x1 = std::min(size_.x, area.x + area.w + origin_.x);
    if (x1 <= x0) return;
    // Into the whole output, or packed with its area.
    const Packed* packed = whole_ ? nullptr : Find(area);
    if (!whole_ && !packed) return;  // not to be put
    for (int y = area.y + first; y < area.y + end; ++y) {
        const int oy = y + origin_.y;
        if (oy < 0 || oy >= size_.y) continue;
        const auto* from = reinterpret_cast<const uint32_t*>(pixels + (y - area.y) * pitch) + (x0 - area.x - origin_.x);
        uint32_t* to = packed ? packed_.data() + packed->at + size_t(oy - packed->y) * size_t(packed->w)
                              : rgba_.data() + size_t(oy) * size_t(size_.x) + x0;
        for (int i = 0, n = x1 - x0; i < n; ++i) to[i] = CanvasPixel(from[i]);
    }
}

void CanvasPresenter::Put(const std::vector<SDL_Rect>& areas) {
    if (size_.x <= 0 || size_.y <= 0) return;
    if (whole_) {
        qs_put_canvas(rgba_.data(), 0, 0, size_.x, size_.y);
    } else {
        for (const SDL_Rect& a : areas)
            if (const Packed* p = Find(a)) qs_put_canvas(packed_.data() + p->at, p->x, p->y, p->w, p->h);
    }
    whole_ = false;
}

}  // namespace engine::web
