#include "platform/desktop/ui_draw_list.h"

#include <algorithm>
#include <cmath>

namespace engine::desktop {

namespace {
constexpr float kTwoPi = 6.28318530718f;

bool Same(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool Same(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Direction of a radial fill's angle on screen (y down): from the bottom,
// turning clockwise, as radial fills start by default.
SDL_FPoint RadialDirection(float angle) { return {-std::sin(angle), std::cos(angle)}; }

float RadialAngle(float dx, float dy) {
    float a = std::atan2(-dx, dy);
    return a < 0 ? a + kTwoPi : a;
}

void DrawRadial(SDL_Renderer* r, const UiDraw& d) {
    float hx = d.dst.w * 0.5f, hy = d.dst.h * 0.5f;
    float mx = d.dst.x + hx, my = d.dst.y + hy;
    float end = std::clamp(d.amount, 0.0f, 1.0f) * kTwoPi;
    // The fan's rim: the start, the corners passed, the end. Between corners
    // the rim is a straight edge, so these points are exact.
    std::vector<float> angles{0.0f, end};
    for (auto [sx, sy] : {std::pair(-1, 1), std::pair(-1, -1), std::pair(1, -1), std::pair(1, 1)}) {
        float a = RadialAngle(sx * hx, sy * hy);
        if (a > 0.0f && a < end) angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    auto vertex = [&](float x, float y) {
        return SDL_Vertex{{x, y}, d.color, {(x - d.dst.x) / d.dst.w, (y - d.dst.y) / d.dst.h}};
    };
    auto rim = [&](float a) {
        SDL_FPoint dir = RadialDirection(a);
        float t = std::min(std::abs(dir.x) > 1e-6f ? hx / std::abs(dir.x) : 1e9f,
                           std::abs(dir.y) > 1e-6f ? hy / std::abs(dir.y) : 1e9f);
        return vertex(mx + dir.x * t, my + dir.y * t);
    };
    std::vector<SDL_Vertex> fan;
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        fan.push_back(vertex(mx, my));
        fan.push_back(rim(angles[i]));
        fan.push_back(rim(angles[i + 1]));
    }
    if (d.texture) {
        SDL_SetTextureColorMod(d.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(d.texture, 255);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, d.texture, fan.data(), static_cast<int>(fan.size()), nullptr, 0);
}

void Draw(SDL_Renderer* r, const UiDraw& d) {
    switch (d.kind) {
        case UiDraw::Kind::Fill:
            SDL_SetRenderDrawBlendMode(r, d.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, d.color.r, d.color.g, d.color.b, d.color.a);
            SDL_RenderFillRectF(r, &d.dst);
            break;
        case UiDraw::Kind::Copy:
            SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
            SDL_SetTextureAlphaMod(d.texture, d.color.a);
            SDL_RenderCopyF(r, d.texture, &d.src, &d.dst);
            break;
        case UiDraw::Kind::Radial: DrawRadial(r, d); break;
    }
}
}  // namespace

bool UiDraw::operator==(const UiDraw& o) const {
    return kind == o.kind && Same(dst, o.dst) && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w &&
           src.h == o.src.h && texture == o.texture && Same(color, o.color) && amount == o.amount;
}

SDL_Rect UiDraw::Bounds() const {
    int x0 = static_cast<int>(std::floor(dst.x)) - 1, y0 = static_cast<int>(std::floor(dst.y)) - 1;
    int x1 = static_cast<int>(std::ceil(dst.x + dst.w)) + 1, y1 = static_cast<int>(std::ceil(dst.y + dst.h)) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

void DrawUiList(SDL_Renderer* renderer, const std::vector<UiDraw>& list, const SDL_Rect& clip) {
    SDL_RenderSetClipRect(renderer, &clip);
    for (const UiDraw& d : list) {
        SDL_Rect b = d.Bounds();
        if (SDL_HasIntersection(&b, &clip)) Draw(renderer, d);
    }
}

std::vector<SDL_FRect> Subtract(const SDL_FRect& a, const SDL_FRect& b) {
    float ax1 = a.x + a.w, ay1 = a.y + a.h, bx1 = b.x + b.w, by1 = b.y + b.h;
    if (b.x >= ax1 || bx1 <= a.x || b.y >= ay1 || by1 <= a.y) return {a};
    std::vector<SDL_FRect> out;
    float top = std::max(a.y, b.y), bottom = std::min(ay1, by1);
    if (b.y > a.y) out.push_back({a.x, a.y, a.w, b.y - a.y});                // above
    if (by1 < ay1) out.push_back({a.x, by1, a.w, ay1 - by1});                 // below
    if (b.x > a.x) out.push_back({a.x, top, b.x - a.x, bottom - top});        // left
    if (bx1 < ax1) out.push_back({bx1, top, ax1 - bx1, bottom - top});        // right
    return out;
}

}  // namespace engine::desktop
