#pragma once
// Draws one frame of the engine's scene into an SDL renderer: black bars
// around the letterboxed portrait view, the main camera's background colour,
// the 3D studio, then the UI canvases on top.
//
// The picture is composed in two layers kept between frames: the 3D view,
// drawn again only when what it shows changed, and the finished view, where
// only the places whose UI changed are drawn again (over the 3D layer). A
// still screen therefore costs one copy to the window per frame.
//
// With motion drawing at half resolution on, a 3D view that changed since the
// last frame is drawn at half the size and scaled up with linear filtering;
// as soon as it is still again it is drawn once more at full size, so a still
// picture is the same as with the option off. While the 3D view is in motion
// the UI is kept in a layer of its own with alpha, drawn again only where it
// changed, and each frame is the scaled 3D view with that layer blended over
// it (still frames draw the UI over the 3D view as before).
#include <vector>

#include <SDL2/SDL.h>

#include "platform/desktop/sprite_cache.h"
#include "platform/desktop/text_cache.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/desktop/viewport.h"
#include "platform/desktop/world_frame.h"
#include "platform/desktop/world_renderer.h"

namespace engine {
class Engine;
}

namespace engine::desktop {

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Reads the scene and draws it over the whole output.
    void Render(Engine& engine);
    // Draws a given 3D description with the scene's UI on top.
    void Render(Engine& engine, const WorldFrame& world);
    // The next frame is drawn whole (also after anything else drew on the
    // window: a frame otherwise copies only what changed to it).
    void Invalidate() {
        valid_ = false;
        windowCurrent_ = false;
    }
    // Whether a 3D view in motion is drawn at half resolution (off at first).
    void SetHalfResolutionMotion(bool on) { halfMotion_ = on; }
    // Whether the 3D view on screen is the half-resolution one.
    bool worldAtHalfResolution() const { return worldHalf_; }

    // Where the last frame was drawn (for converting pointer positions).
    const Viewport& viewport() const { return viewport_; }
    const WorldFrame& world() const { return frame_; }
    size_t trianglesDrawn() const { return world_.trianglesDrawn(); }
    // Share of the view drawn again by the last frame (0: none, 1: all).
    float redrawnShare() const { return redrawn_; }
    // Share of the view whose UI the last frame rasterised (0: none, 1: all).
    float uiRedrawnShare() const { return uiRedrawn_; }
    // Whether the last frame blended the kept UI layer over the 3D view.
    bool composedFromUiLayer() const { return fromUiLayer_; }

private:
    void PrepareLayers(glm::ivec2 size);
    void DrawWorldLayer(const WorldFrame& world, const Viewport& local, SDL_Texture* layer);
    std::vector<SDL_Rect> ChangedAreas(bool everything) const;
    void Compose(const std::vector<SDL_Rect>& areas);
    void Present(const std::vector<SDL_Rect>& areas);
    bool PrepareUiLayers();
    void UpdateUiLayer(const std::vector<SDL_Rect>& areas);
    void ComposeMotion();

    SDL_Renderer* renderer_;
    SpriteCache sprites_;
    TextCache texts_;
    WorldRenderer world_;
    UiRenderer ui_;
    WorldFrame frame_, drawnWorld_;
    std::vector<UiDraw> list_, drawnList_;
    Viewport viewport_;
    SDL_Texture* worldLayer_ = nullptr;
    SDL_Texture* viewLayer_ = nullptr;
    SDL_Texture* halfLayer_ = nullptr;  // the 3D view in motion, half size
    SDL_Texture* uiDrawLayer_ = nullptr;  // the UI over transparency (colours times alpha)
    SDL_Texture* uiLayer_ = nullptr;      // the same UI with plain colours, blended over the 3D view
    std::vector<Uint32> uiPixels_;
    glm::ivec2 layerSize_{0}, halfSize_{0}, outputSize_{0};
    bool valid_ = false;
    bool halfMotion_ = false;
    bool worldHalf_ = false;  // the view shows the half-size layer
    bool windowCurrent_ = false;  // the window shows the last frame's view
    bool uiLayerCurrent_ = false;  // the UI layer shows the last frame's UI
    bool fromUiLayer_ = false;
    float redrawn_ = 1.0f, uiRedrawn_ = 1.0f;
};

// Merges overlapping rectangles; many or large ones become their union.
std::vector<SDL_Rect> MergeAreas(std::vector<SDL_Rect> areas, const SDL_Rect& bounds);

}  // namespace engine::desktop
