#include "platform/desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/pixel_rows.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace engine::desktop {

namespace {
constexpr size_t kMaxAreas = 12;
constexpr float kWholeShare = 0.5f;  // redraw everything past half the view

long Area(const SDL_Rect& r) { return long(r.w) * r.h; }

}  // namespace

std::vector<SDL_Rect> MergeAreas(std::vector<SDL_Rect> areas, const SDL_Rect& bounds) {
    std::vector<SDL_Rect> out;
    for (SDL_Rect r : areas) {
        if (!SDL_IntersectRect(&r, &bounds, &r)) continue;
        // Absorb every area this one touches, until none is left.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < out.size(); ++i)
                if (SDL_HasIntersection(&out[i], &r)) {
                    SDL_UnionRect(&out[i], &r, &r);
                    out.erase(out.begin() + long(i));
                    merged = true;
                    break;
                }
        }
        out.push_back(r);
    }
    long total = 0;
    for (const SDL_Rect& r : out) total += Area(r);
    if (out.size() > kMaxAreas || total > kWholeShare * Area(bounds)) return {bounds};
    return out;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, int helpers)
    : renderer_(renderer), workers_(helpers), world_(texts_), ui_(sprites_, texts_) {}

SceneRenderer::~SceneRenderer() {
    if (viewTexture_) SDL_DestroyTexture(viewTexture_);
    Canvas::SetScreenSize(glm::vec2(0.0f));  // no screen shows the canvas any more
}

void SceneRenderer::Render(Engine& engine) {
    CollectWorld(engine, frame_);
    Render(engine, frame_);
}

bool SceneRenderer::PrepareLayers(glm::ivec2 size) {
    if (size == layerSize_ && viewTexture_) return true;
    if (viewTexture_) SDL_DestroyTexture(viewTexture_);
    // The composed view in the window's own format when that holds the
    // same bytes, so that copying it to the window is a plain copy.
    Uint32 format = SDL_GetWindowPixelFormat(SDL_RenderGetWindow(renderer_));
    if (format != SDL_PIXELFORMAT_RGB888) format = SDL_PIXELFORMAT_ARGB8888;
    viewTexture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
    if (!viewTexture_) {
        Log::Error(std::string("renderer: cannot create the view: ") + SDL_GetError());
        layerSize_ = glm::ivec2(0);
        return false;
    }
    SDL_SetTextureBlendMode(viewTexture_, SDL_BLENDMODE_NONE);
    worldLayer_.Resize(size);
    halfLayer_.Resize(glm::max((size + 1) / 2, glm::ivec2(1)));
    uiLayer_.Resize(size);
    world_.Forget();
    layerSize_ = size;
    valid_ = false;
    windowCurrent_ = false;
    worldHalf_ = false;
    return true;
}

namespace {
bool HidesView(const std::vector<UiDraw>& list, glm::ivec2 size) {
    for (const UiDraw& d : list)
        if (d.kind == UiDraw::Kind::Fill && !d.texture && d.color.a == 255 && d.dst.x <= 0.0f && d.dst.y <= 0.0f &&
            d.dst.x + d.dst.w >= static_cast<float>(size.x) && d.dst.y + d.dst.h >= static_cast<float>(size.y))
            return true;
    return false;
}
}  // namespace

void SceneRenderer::Render(Engine& engine, const WorldFrame& world) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Canvas::SetScreenSize(glm::vec2(w, h));  // the UI's edge anchors follow the window
    viewport_ = Viewport::Letterbox(glm::vec2(w, h));
    if (glm::ivec2(w, h) != outputSize_) windowCurrent_ = false;  // a new window surface
    outputSize_ = glm::ivec2(w, h);
    // A window wider than the portrait screen shows the studio across its
    // whole width, one taller than it (a tall phone) across its whole height,
    // at the same scale: the field of view spans the portrait screen's height.
    // The UI stays on its canvas in the middle but for what follows an edge.
    glm::ivec2 layer(viewport_.size);
    layerOrigin_ = viewport_.origin;
    if (w > layer.x) {
        layer.x = w;
        layerOrigin_.x = 0.0f;
    }
    if (h > layer.y) {
        layer.y = h;
        layerOrigin_.y = 0.0f;
    }
    if (!PrepareLayers(layer)) return;
    world_.SetFieldOfViewShare(viewport_.size.y / float(layer.y));

    // The layers hold the view alone, drawn from their own top-left corner.
    Viewport local = viewport_;
    local.origin = viewport_.origin - layerOrigin_;
    canvasArea_ = {int(local.origin.x), int(local.origin.y), int(viewport_.size.x), int(viewport_.size.y)};
    ui_.Build(engine, local, list_);
    BleedBackdrops();
    // Under an opaque picture over the whole view (a full-screen video) the
    // 3D view is not drawn; it is drawn again when it shows.
    const bool hidden = HidesView(list_, layerSize_);
    // A view that changed since the last frame is in motion; a half-size one
    // that stopped is drawn again at full size.
    bool moved = valid_ && !(world == drawnWorld_);
    bool worldChanged = !hidden && (!valid_ || moved || worldHalf_ || worldHidden_);
    std::vector<SDL_Rect> worldAreas;
    bool worldWhole = worldChanged;
    if (worldChanged) {
        bool half = moved && halfMotion_ && !worldHidden_;
        world_.Draw(world, half ? halfLayer_ : worldLayer_, workers_, half && keepStill_);
        // Half size again: the texture holds the last half-size view, which
        // differs only where the world renderer says.
        if (half && worldHalf_ && !world_.changedWhole()) {
            worldWhole = false;
            for (const SDL_Rect& r : world_.changedAreas()) worldAreas.push_back(ScaledUp(r));
        }
        drawnWorld_ = world;
        worldHalf_ = half;
    }
    worldHidden_ = hidden;
    std::vector<SDL_Rect> uiAreas = ChangedAreas();
    SDL_Rect view{0, 0, layerSize_.x, layerSize_.y};
    std::vector<SDL_Rect> areas;
    if (worldWhole) {
        areas = {view};
    } else if (worldAreas.empty()) {
        areas = uiAreas;
    } else {
        worldAreas.insert(worldAreas.end(), uiAreas.begin(), uiAreas.end());
        areas = MergeAreas(std::move(worldAreas), view);
    }
    if (presenter_) presenter_->Begin(outputSize_, glm::ivec2(layerOrigin_), !windowCurrent_, areas);
    DrawAndCompose(uiAreas, areas);
    Present(areas);
    drawnList_.swap(list_);
    valid_ = true;
    texts_.EndFrame();
    sprites_.EndFrame();
}

// Where the UI differs from the frame drawn last: past the steps both frames
// begin and end with, the old and new places of every step (so a step shown
// or hidden marks only itself; with as many steps as before, of every step
// that differs), or the whole view.
std::vector<SDL_Rect> SceneRenderer::ChangedAreas() const {
    SDL_Rect view{0, 0, layerSize_.x, layerSize_.y};
    if (!valid_) return {view};
    const auto &before = drawnList_, &now = list_;
    size_t head = 0, tail = 0;
    while (head < before.size() && head < now.size() && before[head] == now[head]) ++head;
    while (tail < before.size() - head && tail < now.size() - head &&
           before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    std::vector<SDL_Rect> changed;
    if (before.size() == now.size()) {
        // The same steps in the same places: only those that differ.
        for (size_t i = head; i + tail < now.size(); ++i)
            if (!(before[i] == now[i])) {
                changed.push_back(before[i].Bounds());
                changed.push_back(now[i].Bounds());
            }
        return MergeAreas(std::move(changed), view);
    }
    for (size_t i = head; i + tail < before.size(); ++i) changed.push_back(before[i].Bounds());
    for (size_t i = head; i + tail < now.size(); ++i) changed.push_back(now[i].Bounds());
    return MergeAreas(std::move(changed), view);
}

// A rectangle of the half-size view as the full-size pixels it reaches
// through the linear filter (each takes the two half-size pixels nearest).
SDL_Rect SceneRenderer::ScaledUp(const SDL_Rect& r) const {
    auto at = [](int v, int full, int half) { return int((long(v) * full) / std::max(1, half)); };
    int x0 = std::max(0, at(r.x, layerSize_.x, halfLayer_.width) - 2);
    int y0 = std::max(0, at(r.y, layerSize_.y, halfLayer_.height) - 2);
    int x1 = std::min(layerSize_.x, at(r.x + r.w, layerSize_.x, halfLayer_.width) + 3);
    int y1 = std::min(layerSize_.y, at(r.y + r.h, layerSize_.y, halfLayer_.height) + 3);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The UI where it changed, drawn over transparency (its colours come out
// multiplied by their alpha, ready to be laid over the 3D view), then laid
// over the 3D view (the half-size one scaled up with linear filtering),
// written straight into the texture the window copies. Each UI area lies
// within one of the composed areas (those are merged from them), and both
// steps of a band are done by one thread in one round.
void SceneRenderer::DrawAndCompose(const std::vector<SDL_Rect>& uiAreas, const std::vector<SDL_Rect>& areas) {
    long drawn = 0, uiDrawn = 0;
    for (const SDL_Rect& u : uiAreas) uiDrawn += Area(u);
    for (const SDL_Rect& a : areas) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(viewTexture_, &a, &pixels, &pitch) != 0) {
            Log::Error(std::string("renderer: cannot write the view: ") + SDL_GetError());
            continue;
        }
        workers_.Run(a.h, [&](int first, int end) {
            for (const SDL_Rect& u : uiAreas)
                if (SDL_HasIntersection(&u, &a)) DrawUiRows(u, a.y + first, a.y + end);
            ComposeRows(a, first, end, static_cast<Uint8*>(pixels), pitch);
            if (presenter_) presenter_->TakeRows(a, first, end, static_cast<Uint8*>(pixels), pitch);
        });
        SDL_UnlockTexture(viewTexture_);
        drawn += Area(a);
    }
    const float whole = float(std::max(1L, long(layerSize_.x) * layerSize_.y));
    redrawn_ = float(drawn) / whole;
    uiRedrawn_ = float(uiDrawn) / whole;
}

// The UI area's part within rows [first, end), cleared and drawn again.
void SceneRenderer::DrawUiRows(const SDL_Rect& u, int first, int end) {
    SDL_Rect band{u.x, std::max(u.y, first), u.w, 0};
    band.h = std::min(u.y + u.h, end) - band.y;
    if (band.h <= 0) return;
    for (int y = band.y; y < band.y + band.h; ++y) std::fill_n(uiLayer_.row(y) + u.x, u.w, 0u);
    // Nothing of the UI outside its canvas (a panel waiting below it to slide
    // in) but what follows the window's edges and the backdrops carried to them.
    SDL_Rect onCanvas;
    if (SDL_IntersectRect(&band, &canvasArea_, &onCanvas)) DrawUiList(uiLayer_, list_, onCanvas);
    if (pastCanvas_.empty()) return;
    const int top = canvasArea_.y, bottom = canvasArea_.y + canvasArea_.h;
    if (band.y < top) DrawUiList(uiLayer_, pastCanvas_, {band.x, band.y, band.w, std::min(top, band.y + band.h) - band.y});
    if (band.y + band.h > bottom) {
        const int from = std::max(bottom, band.y);
        DrawUiList(uiLayer_, pastCanvas_, {band.x, from, band.w, band.y + band.h - from});
    }
}

void SceneRenderer::BleedBackdrops() {
    pastCanvas_.clear();
    const SDL_Rect& c = canvasArea_;
    if (layerSize_.y <= c.h) return;
    const float top = float(c.y), bottom = float(c.y + c.h);
    // "Across the width" and "meets an edge": within 1 % of the canvas's
    // size (a panel kept a few units off the edges in the portrait layout).
    const float near = std::max(1.0f, 0.01f * float(c.h)), side = std::max(1.0f, 0.01f * float(c.w));
    for (UiDraw& d : list_) {
        // A step under an edge anchor stands where the window shows it: its
        // backdrop is carried only across a sliver left to the window's edge.
        const bool edge = d.pastCanvas;
        const bool fill = d.kind == UiDraw::Kind::Fill && !d.texture;
        if (!fill || d.dst.x > float(c.x) + side || d.dst.x + d.dst.w < float(c.x + c.w) - side) {
            if (edge) pastCanvas_.push_back(d);
            continue;
        }
        // An edge's backdrop stops at the screen's safe area (a phone's
        // notch or home bar), and is carried on under it.
        const glm::vec2 safe = Canvas::SafeInsets();
        const float from = edge ? safe.x : top, to = edge ? float(layerSize_.y) - safe.y : bottom;
        const float end = d.dst.y + d.dst.h;
        const bool up = d.dst.y <= from + near && end > from;
        const bool down = end >= to - near && d.dst.y < to;
        if (up) d.dst.y = 0.0f;
        if (up || down) d.dst.h = (down ? float(layerSize_.y) : end) - d.dst.y;
        if (edge || up || down) pastCanvas_.push_back(d);
    }
}

// Rows [first, end) of the area; `pixels` is the area's top-left corner.
void SceneRenderer::ComposeRows(const SDL_Rect& a, int first, int end, Uint8* pixels, int pitch) {
    // Half-size rows blended, their pixels gathered by column, then widened.
    thread_local std::vector<Uint32> between, left, right, scaled;
    thread_local std::vector<Uint16> weights;
    thread_local std::vector<int> firsts, seconds;
    // Exactly half the size: the taps are regular (WidenRow).
    const bool exactHalf = halfLayer_.width * 2 == layerSize_.x;
    int base = 0;
    if (worldHalf_ && exactHalf) {
        between.resize(size_t(halfLayer_.width));
        scaled.resize(size_t(a.w));
    } else if (worldHalf_) {
        firsts.clear();
        seconds.clear();
        weights.clear();
        for (int x = a.x; x < a.x + a.w; ++x) {
            ScaleTap c = TapAt(x, layerSize_.x, halfLayer_.width);
            firsts.push_back(c.first);
            seconds.push_back(c.second);
            weights.push_back(Uint16(c.weight));
        }
        base = firsts.front();
        between.resize(size_t(seconds.back() - base + 1));
        for (auto* v : {&left, &right, &scaled}) v->resize(size_t(a.w));
    }
    for (int y = a.y + first; y < a.y + end; ++y) {
        const Uint32* world = worldLayer_.row(y) + a.x;
        if (worldHalf_ && exactHalf) {
            // Only the half-size columns the area's taps reach.
            ScaleTap row = TapAt(y, layerSize_.y, halfLayer_.height);
            const int from = std::max(0, a.x / 2 - 1), to = std::min(halfLayer_.width, (a.x + a.w) / 2 + 2);
            LerpRow(halfLayer_.row(row.first) + from, halfLayer_.row(row.second) + from, row.weight, between.data() + from,
                    to - from);
            WidenRow(between.data(), halfLayer_.width, a.x, scaled.data(), a.w);
            world = scaled.data();
        } else if (worldHalf_) {
            ScaleTap row = TapAt(y, layerSize_.y, halfLayer_.height);
            LerpRow(halfLayer_.row(row.first) + base, halfLayer_.row(row.second) + base, row.weight, between.data(),
                    int(between.size()));
            for (size_t i = 0; i < size_t(a.w); ++i) {
                left[i] = between[size_t(firsts[i] - base)];
                right[i] = between[size_t(seconds[i] - base)];
            }
            LerpRowEach(left.data(), right.data(), weights.data(), scaled.data(), a.w);
            world = scaled.data();
        }
        OverRow(uiLayer_.row(y) + a.x, world, reinterpret_cast<Uint32*>(pixels + (y - a.y) * pitch), a.w);
    }
}

// The window keeps the picture presented last (SDL's software renderer draws
// into the window's own surface), so while it still shows this renderer's
// last frame only the changed areas are copied to it.
void SceneRenderer::Present(const std::vector<SDL_Rect>& areas) {
    if (presenter_) {
        PresentElsewhere(areas);
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Rect view{int(layerOrigin_.x), int(layerOrigin_.y), layerSize_.x, layerSize_.y};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!windowCurrent_) {
        if (view.w != w || view.h != h) {  // black bars beside or above and below
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_RenderCopy(renderer_, viewTexture_, nullptr, &view);
    } else {
        for (const SDL_Rect& a : areas) {
            SDL_Rect to{a.x + view.x, a.y + view.y, a.w, a.h};
            SDL_RenderCopy(renderer_, viewTexture_, &a, &to);
        }
    }
    windowCurrent_ = true;
}

// The presenter has the composed areas' rows; a whole output to put again
// also needs the rest of the view.
void SceneRenderer::PresentElsewhere(const std::vector<SDL_Rect>& areas) {
    const SDL_Rect view{0, 0, layerSize_.x, layerSize_.y};
    const bool composedWhole = areas.size() == 1 && SDL_RectEquals(&areas[0], &view);
    void* pixels = nullptr;
    int pitch = 0;
    if (!windowCurrent_ && !composedWhole && SDL_LockTexture(viewTexture_, nullptr, &pixels, &pitch) == 0) {
        workers_.Run(view.h, [&](int first, int end) {
            presenter_->TakeRows(view, first, end, static_cast<const Uint8*>(pixels), pitch);
        });
        SDL_UnlockTexture(viewTexture_);
    }
    presenter_->Put(areas);
    windowCurrent_ = true;
}

}  // namespace engine::desktop
