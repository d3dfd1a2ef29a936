#pragma once
// The per-pixel arithmetic of frame composition, a pixel at a time (the
// definition) and a row at a time (several pixels per instruction where the
// processor has SSE2, the same bytes either way). Pixels are 32-bit with the
// alpha in the top byte; the other three channels are treated alike.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::desktop {

// A UI pixel (colours times alpha) over an opaque pixel; the result is opaque.
inline uint32_t OverPixel(uint32_t ui, uint32_t world) {
    uint32_t a = ui >> 24;
    if (a == 0) return world | 0xff000000u;
    if (a == 255) return ui;
    uint32_t rest = 255 - a, out = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t t = ((world >> shift) & 0xffu) * rest + 128;  // world * rest / 255, rounded
        uint32_t c = ((ui >> shift) & 0xffu) + ((t + (t >> 8)) >> 8);
        out |= (c < 255u ? c : 255u) << shift;
    }
    return out;
}

// a towards b by t / 256 (t in 0..256); the result is opaque.
inline uint32_t LerpPixel(uint32_t a, uint32_t b, uint32_t t) {
    uint32_t u = 256 - t;
    uint32_t rb = (((a & 0xff00ffu) * u + (b & 0xff00ffu) * t) >> 8) & 0xff00ffu;
    uint32_t g = (((a & 0xff00u) * u + (b & 0xff00u) * t) >> 8) & 0xff00u;
    return 0xff000000u | rb | g;
}

// Where pixel `out` of a row (or column) of `outSize` reads one of `srcSize`
// scaled linearly: the two source pixels around its centre and the weight of
// the second, in 256ths.
struct ScaleTap {
    int first, second;
    uint32_t weight;
};
inline ScaleTap TapAt(int out, int outSize, int srcSize) {
    float at = (float(out) + 0.5f) * float(srcSize) / float(outSize) - 0.5f;
    int first = static_cast<int>(std::floor(at));
    uint32_t weight = static_cast<uint32_t>(std::lround((at - float(first)) * 256.0f));
    int second = std::clamp(first + 1, 0, srcSize - 1);
    return {std::clamp(first, 0, srcSize - 1), second, weight};
}

// Pixel x of a row of twice `count` pixels scaled up from `src`: the taps of
// TapAt at exactly double size, a quarter and three quarters of the way.
inline uint32_t WidenPixel(const uint32_t* src, int count, int x) {
    int k = x / 2;
    if (x % 2 == 0) return LerpPixel(src[std::max(k - 1, 0)], src[k], 192);
    return LerpPixel(src[k], src[std::min(k + 1, count - 1)], 64);
}

// out[i] = WidenPixel(src, count, first + i).
void WidenRow(const uint32_t* src, int count, int first, uint32_t* out, int n);
// out[i] = OverPixel(ui[i], world[i]).
void OverRow(const uint32_t* ui, const uint32_t* world, uint32_t* out, int n);
// out[i] = LerpPixel(a[i], b[i], t): one weight for the row.
void LerpRow(const uint32_t* a, const uint32_t* b, uint32_t t, uint32_t* out, int n);
// out[i] = LerpPixel(a[i], b[i], t[i]).
void LerpRowEach(const uint32_t* a, const uint32_t* b, const uint16_t* t, uint32_t* out, int n);

}  // namespace engine::desktop
