#include "platform/desktop/scene_renderer.h"

#include <algorithm>
#include <array>

#include "platform/engine.h"
#include "platform/log.h"

namespace engine::desktop {

namespace {
constexpr size_t kMaxAreas = 12;
constexpr float kWholeShare = 0.5f;  // redraw everything past half the view

long Area(const SDL_Rect& r) { return long(r.w) * r.h; }

// 255 / alpha in 16.16 fixed point, for dividing colours by their alpha.
const std::array<Uint32, 256> kUnmultiply = [] {
    std::array<Uint32, 256> t{};
    for (Uint32 a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
    return t;
}();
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

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), sprites_(renderer), texts_(renderer), world_(renderer, texts_), ui_(sprites_, texts_) {}

SceneRenderer::~SceneRenderer() {
    if (worldLayer_) SDL_DestroyTexture(worldLayer_);
    if (viewLayer_) SDL_DestroyTexture(viewLayer_);
    if (halfLayer_) SDL_DestroyTexture(halfLayer_);
    if (uiDrawLayer_) SDL_DestroyTexture(uiDrawLayer_);
    if (uiLayer_) SDL_DestroyTexture(uiLayer_);
}

void SceneRenderer::Render(Engine& engine) {
    CollectWorld(engine, frame_);
    Render(engine, frame_);
}

void SceneRenderer::PrepareLayers(glm::ivec2 size) {
    if (size == layerSize_ && worldLayer_ && viewLayer_ && halfLayer_) return;
    for (SDL_Texture* t : {worldLayer_, viewLayer_, halfLayer_, uiDrawLayer_, uiLayer_})
        if (t) SDL_DestroyTexture(t);
    uiDrawLayer_ = uiLayer_ = nullptr;  // made when first needed
    uiLayerCurrent_ = false;
    auto make = [&](glm::ivec2 s) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, s.x, s.y);
        if (!t) Log::Error(std::string("renderer: cannot create a layer: ") + SDL_GetError());
        else SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        return t;
    };
    worldLayer_ = make(size);
    viewLayer_ = make(size);
    halfSize_ = glm::max((size + 1) / 2, glm::ivec2(1));
    halfLayer_ = make(halfSize_);
    if (halfLayer_) SDL_SetTextureScaleMode(halfLayer_, SDL_ScaleModeLinear);
    layerSize_ = size;
    valid_ = false;
    windowCurrent_ = false;
    worldHalf_ = false;
}

void SceneRenderer::Render(Engine& engine, const WorldFrame& world) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    viewport_ = Viewport::Letterbox(glm::vec2(w, h));
    if (glm::ivec2(w, h) != outputSize_) windowCurrent_ = false;  // a new window surface
    outputSize_ = glm::ivec2(w, h);
    // The layers hold the view alone, drawn from their own top-left corner.
    Viewport local = viewport_;
    local.origin = glm::vec2(0.0f);
    PrepareLayers(glm::ivec2(viewport_.size));
    if (!worldLayer_ || !viewLayer_ || !halfLayer_) return;

    // A view that changed since the last frame is in motion; a half-size one
    // that stopped is drawn again at full size.
    bool moved = valid_ && !(world == drawnWorld_);
    bool worldChanged = !valid_ || moved || worldHalf_;
    if (moved && halfMotion_) {
        Viewport half = local;
        half.size = glm::vec2(halfSize_);
        half.scale = local.scale * half.size.y / local.size.y;
        DrawWorldLayer(world, half, halfLayer_);
        worldHalf_ = true;
    } else if (worldChanged) {
        DrawWorldLayer(world, local, worldLayer_);
        worldHalf_ = false;
    }
    ui_.Build(engine, local, list_);
    std::vector<SDL_Rect> areas;
    // Over a view in motion the UI comes from its layer, where only what
    // changed of it is drawn again. The layer is made once the UI holds
    // still; while much of the UI changes every frame it is drawn as before.
    SDL_Rect view{0, 0, layerSize_.x, layerSize_.y};
    std::vector<SDL_Rect> uiAreas;
    fromUiLayer_ = false;
    if (moved && halfMotion_) {
        std::vector<SDL_Rect> changed = ChangedAreas(false);
        bool whole = changed.size() == 1 && SDL_RectEquals(&changed[0], &view);
        if (uiLayerCurrent_ && !whole) {
            fromUiLayer_ = true;
            uiAreas = std::move(changed);
        } else if (!uiLayerCurrent_ && changed.empty()) {
            fromUiLayer_ = true;
            uiAreas = {view};
        }
        if (fromUiLayer_ && !PrepareUiLayers()) fromUiLayer_ = false;
    }
    if (fromUiLayer_) {
        UpdateUiLayer(uiAreas);
        ComposeMotion();
        areas = {view};
    } else {
        uiLayerCurrent_ = false;
        areas = ChangedAreas(worldChanged);
        Compose(areas);
        uiRedrawn_ = redrawn_;
    }
    Present(areas);
    drawnList_.swap(list_);
    valid_ = true;
    texts_.EndFrame();
}

void SceneRenderer::DrawWorldLayer(const WorldFrame& world, const Viewport& local, SDL_Texture* layer) {
    SDL_SetRenderTarget(renderer_, layer);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color bg = ToSdlColor(glm::vec4(glm::vec3(world.background), 1.0f));
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    world_.Draw(world, local);
    drawnWorld_ = world;
}

// Where the UI differs from the frame drawn last: past the steps both frames
// begin and end with, the old and new places of every step (so a step shown
// or hidden marks only itself; with as many steps as before, of every step
// that differs), or the whole view.
std::vector<SDL_Rect> SceneRenderer::ChangedAreas(bool everything) const {
    SDL_Rect view{0, 0, layerSize_.x, layerSize_.y};
    if (everything) return {view};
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

void SceneRenderer::Compose(const std::vector<SDL_Rect>& areas) {
    long drawn = 0;
    SDL_SetRenderTarget(renderer_, viewLayer_);
    for (const SDL_Rect& a : areas) {
        SDL_RenderSetClipRect(renderer_, &a);
        if (worldHalf_) SDL_RenderCopy(renderer_, halfLayer_, nullptr, nullptr);  // the areas are the whole view
        else SDL_RenderCopy(renderer_, worldLayer_, &a, &a);
        DrawUiList(renderer_, list_, a);
        drawn += Area(a);
    }
    redrawn_ = float(drawn) / float(std::max(1L, long(layerSize_.x) * layerSize_.y));
}

bool SceneRenderer::PrepareUiLayers() {
    if (uiDrawLayer_ && uiLayer_) return true;
    if (!uiDrawLayer_) {
        uiDrawLayer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, layerSize_.x,
                                         layerSize_.y);
        if (uiDrawLayer_) SDL_SetTextureBlendMode(uiDrawLayer_, SDL_BLENDMODE_NONE);
    }
    if (!uiLayer_) {
        uiLayer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, layerSize_.x,
                                     layerSize_.y);
        if (uiLayer_) SDL_SetTextureBlendMode(uiLayer_, SDL_BLENDMODE_BLEND);
    }
    if (!uiDrawLayer_ || !uiLayer_) {
        Log::Error(std::string("renderer: cannot create the UI layer: ") + SDL_GetError());
        return false;
    }
    return true;
}

// Drawn over transparency, the UI's colours come out multiplied by their
// alpha; the layer that is blended over the 3D view keeps them divided back.
void SceneRenderer::UpdateUiLayer(const std::vector<SDL_Rect>& areas) {
    long drawn = 0;
    SDL_SetRenderTarget(renderer_, uiDrawLayer_);
    for (const SDL_Rect& a : areas) {
        SDL_RenderSetClipRect(renderer_, &a);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderFillRect(renderer_, &a);
        DrawUiList(renderer_, list_, a);
        uiPixels_.resize(size_t(a.w) * size_t(a.h));
        if (SDL_RenderReadPixels(renderer_, &a, SDL_PIXELFORMAT_ARGB8888, uiPixels_.data(), a.w * 4) != 0) {
            Log::Error(std::string("renderer: cannot read the UI layer: ") + SDL_GetError());
            continue;
        }
        for (Uint32& p : uiPixels_) {
            Uint32 alpha = p >> 24;
            if (alpha == 255) continue;
            if (alpha == 0) {
                p = 0;
                continue;
            }
            Uint32 k = kUnmultiply[alpha];
            auto plain = [&](int shift) { return std::min(255u, (((p >> shift) & 0xffu) * k + 0x8000u) >> 16); };
            p = (alpha << 24) | (plain(16) << 16) | (plain(8) << 8) | plain(0);
        }
        SDL_UpdateTexture(uiLayer_, &a, uiPixels_.data(), a.w * 4);
        drawn += Area(a);
    }
    uiLayerCurrent_ = true;
    uiRedrawn_ = float(drawn) / float(std::max(1L, long(layerSize_.x) * layerSize_.y));
}

void SceneRenderer::ComposeMotion() {
    SDL_SetRenderTarget(renderer_, viewLayer_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, halfLayer_, nullptr, nullptr);
    SDL_RenderCopy(renderer_, uiLayer_, nullptr, nullptr);
    redrawn_ = 1.0f;
}

// The window keeps the picture presented last (SDL's software renderer draws
// into the window's own surface), so while it still shows this renderer's
// last frame only the changed areas are copied to it.
void SceneRenderer::Present(const std::vector<SDL_Rect>& areas) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Rect view{int(viewport_.origin.x), int(viewport_.origin.y), layerSize_.x, layerSize_.y};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!windowCurrent_) {
        if (view.w != w || view.h != h) {  // black bars beside or above and below
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_RenderCopy(renderer_, viewLayer_, nullptr, &view);
    } else {
        for (const SDL_Rect& a : areas) {
            SDL_Rect to{a.x + view.x, a.y + view.y, a.w, a.h};
            SDL_RenderCopy(renderer_, viewLayer_, &a, &to);
        }
    }
    windowCurrent_ = true;
}

}  // namespace engine::desktop
