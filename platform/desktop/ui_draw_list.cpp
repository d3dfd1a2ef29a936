#include "platform/desktop/ui_draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::desktop {

namespace {
constexpr float kTwoPi = 6.28318530718f;

bool Same(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool Same(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

float RadialAngle(float dx, float dy) {
    float a = std::atan2(-dx, dy);
    return a < 0 ? a + kTwoPi : a;
}

// x * y / 255, rounded, for bytes.
inline uint32_t MulDiv255(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// A colour and its alpha (not multiplied) laid over a pixel of the layer.
inline uint32_t Over(uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t dst) {
    if (a == 255) return PackColor(uint8_t(r), uint8_t(g), uint8_t(b));
    if (a == 0) return dst;
    uint32_t rest = 255 - a;
    auto mix = [&](uint32_t c, int shift) { return std::min(255u, MulDiv255(c, a) + MulDiv255((dst >> shift) & 0xffu, rest)); };
    return mix(255, 24) << 24 | mix(r, 16) << 16 | mix(g, 8) << 8 | mix(b, 0);
}

// A picture's pixel tinted by a colour, laid over a pixel of the layer.
inline uint32_t OverTinted(uint32_t texel, SDL_Color tint, uint32_t dst) {
    uint32_t a = MulDiv255(texel >> 24, tint.a);
    if (a == 0) return dst;
    return Over(MulDiv255((texel >> 16) & 0xffu, tint.r), MulDiv255((texel >> 8) & 0xffu, tint.g),
                MulDiv255(texel & 0xffu, tint.b), a, dst);
}

// Pixel index range [first, end) whose centres lie in [from, to), within
// [lo, hi).
inline void Span(float from, float to, int lo, int hi, int& first, int& end) {
    if (!(from < to)) {  // empty, or not a number
        first = end = lo;
        return;
    }
    from = std::clamp(from, float(lo) - 1.0f, float(hi) + 1.0f);
    to = std::clamp(to, float(lo) - 1.0f, float(hi) + 1.0f);
    first = std::max(lo, static_cast<int>(std::ceil(from - 0.5f)));
    end = std::min(hi, static_cast<int>(std::ceil(to - 0.5f)));
}

// The pixels of `layer` inside both the step's rectangle and the clip:
// calls row(y, first, end) for each row that has some.
template <class Row>
void ForEachRow(const SDL_FRect& dst, const SDL_Rect& clip, Row row) {
    int x0, x1, y0, y1;
    Span(dst.x, dst.x + dst.w, clip.x, clip.x + clip.w, x0, x1);
    Span(dst.y, dst.y + dst.h, clip.y, clip.y + clip.h, y0, y1);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) row(y, x0, x1);
}

const uint32_t* PictureRow(const SDL_Surface* s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
}

// Picture coordinate of a pixel centre: nearest pixel of the scaled copy.
inline int Sample(int pixel, float dstStart, float dstSize, int srcStart, int srcSize) {
    int k = static_cast<int>((float(pixel) + 0.5f - dstStart) * float(srcSize) / dstSize);
    return srcStart + std::clamp(k, 0, srcSize - 1);
}

void DrawFill(PixelLayer& layer, const UiDraw& d, const SDL_Rect& clip) {
    const SDL_Color c = d.color;
    uint32_t opaque = PackColor(c.r, c.g, c.b);
    ForEachRow(d.dst, clip, [&](int y, int x0, int x1) {
        uint32_t* px = layer.row(y);
        if (c.a == 255) std::fill(px + x0, px + x1, opaque);
        else
            for (int x = x0; x < x1; ++x) px[x] = Over(c.r, c.g, c.b, c.a, px[x]);
    });
}

void DrawCopy(PixelLayer& layer, const UiDraw& d, const SDL_Rect& clip) {
    const SDL_Surface* s = d.texture;
    SDL_Rect src = d.src;
    SDL_Rect whole{0, 0, s->w, s->h};
    if (!SDL_IntersectRect(&src, &whole, &src)) return;
    thread_local std::vector<int> columns;  // picture column of each pixel column
    bool sampled = false;
    ForEachRow(d.dst, clip, [&](int y, int x0, int x1) {
        if (!sampled) {  // every row spans the same columns
            sampled = true;
            columns.resize(size_t(x1 - x0));
            for (int x = x0; x < x1; ++x) columns[size_t(x - x0)] = Sample(x, d.dst.x, d.dst.w, src.x, src.w);
        }
        const uint32_t* texels = PictureRow(s, Sample(y, d.dst.y, d.dst.h, src.y, src.h));
        uint32_t* px = layer.row(y);
        for (int x = x0; x < x1; ++x) px[x] = OverTinted(texels[columns[size_t(x - x0)]], d.color, px[x]);
    });
}

// The pixels whose centres lie within the turned share, from the bottom
// clockwise, as radial fills start by default; the picture, if any, is
// stretched over the whole rectangle.
void DrawRadial(PixelLayer& layer, const UiDraw& d, const SDL_Rect& clip) {
    float mx = d.dst.x + d.dst.w * 0.5f, my = d.dst.y + d.dst.h * 0.5f;
    float end = std::clamp(d.amount, 0.0f, 1.0f) * kTwoPi;
    const SDL_Surface* s = d.texture;
    ForEachRow(d.dst, clip, [&](int y, int x0, int x1) {
        uint32_t* px = layer.row(y);
        float dy = float(y) + 0.5f - my;
        const uint32_t* texels = s ? PictureRow(s, Sample(y, d.dst.y, d.dst.h, 0, s->h)) : nullptr;
        for (int x = x0; x < x1; ++x) {
            if (RadialAngle(float(x) + 0.5f - mx, dy) >= end) continue;
            if (texels) px[x] = OverTinted(texels[Sample(x, d.dst.x, d.dst.w, 0, s->w)], d.color, px[x]);
            else px[x] = Over(d.color.r, d.color.g, d.color.b, d.color.a, px[x]);
        }
    });
}

void Draw(PixelLayer& layer, const UiDraw& d, const SDL_Rect& clip) {
    switch (d.kind) {
        case UiDraw::Kind::Fill: DrawFill(layer, d, clip); break;
        case UiDraw::Kind::Copy:
            if (d.texture) DrawCopy(layer, d, clip);
            break;
        case UiDraw::Kind::Radial: DrawRadial(layer, d, clip); break;
    }
}
}  // namespace

bool UiDraw::operator==(const UiDraw& o) const {
    return kind == o.kind && Same(dst, o.dst) && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w &&
           src.h == o.src.h && texture == o.texture && Same(color, o.color) && amount == o.amount &&
           pastCanvas == o.pastCanvas;
}

namespace {
// A designer can place an object anywhere (2^31 canvas units off screen, or
// further): pixel bounds are kept within a range where their sums and
// widths still fit an int. Anything past it is off screen anyway.
constexpr float kFarPixels = 1 << 28;

int FarFloor(float v) { return v > -kFarPixels ? static_cast<int>(std::floor(std::min(v, kFarPixels))) : -int(kFarPixels); }
int FarCeil(float v) { return v > -kFarPixels ? static_cast<int>(std::ceil(std::min(v, kFarPixels))) : -int(kFarPixels); }
}  // namespace

SDL_Rect UiDraw::Bounds() const {
    if (!(dst.w >= 0.0f && dst.h >= 0.0f)) return {0, 0, 0, 0};  // nothing to draw, or not a number
    int x0 = FarFloor(dst.x) - 1, y0 = FarFloor(dst.y) - 1;
    int x1 = FarCeil(dst.x + dst.w) + 1, y1 = FarCeil(dst.y + dst.h) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

void DrawUiList(PixelLayer& layer, const std::vector<UiDraw>& list, const SDL_Rect& clip) {
    SDL_Rect bounds{0, 0, layer.width, layer.height}, area;
    if (!SDL_IntersectRect(&clip, &bounds, &area)) return;
    for (const UiDraw& d : list) {
        SDL_Rect b = d.Bounds();
        if (SDL_HasIntersection(&b, &area)) Draw(layer, d, area);
    }
}

FRectPieces Subtract(const SDL_FRect& a, const SDL_FRect& b) {
    float ax1 = a.x + a.w, ay1 = a.y + a.h, bx1 = b.x + b.w, by1 = b.y + b.h;
    FRectPieces out;
    if (b.x >= ax1 || bx1 <= a.x || b.y >= ay1 || by1 <= a.y) {
        out.push_back(a);
        return out;
    }
    float top = std::max(a.y, b.y), bottom = std::min(ay1, by1);
    if (b.y > a.y) out.push_back({a.x, a.y, a.w, b.y - a.y});                // above
    if (by1 < ay1) out.push_back({a.x, by1, a.w, ay1 - by1});                 // below
    if (b.x > a.x) out.push_back({a.x, top, b.x - a.x, bottom - top});        // left
    if (bx1 < ax1) out.push_back({bx1, top, ax1 - bx1, bottom - top});        // right
    return out;
}

}  // namespace engine::desktop
