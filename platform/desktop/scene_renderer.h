#pragma once
// Draws one frame of the engine's scene into an SDL renderer: the main
// camera's background colour, the 3D studio (across the whole window, also
// where it is wider or taller than the portrait screen), then the UI
// canvases on top, on the portrait screen's place in the middle.
//
// The picture is composed in memory from two layers kept between frames: the
// 3D view, drawn again only when what it shows changed, and the UI over
// transparency, drawn again only where it changed. Each frame lays the UI
// over the 3D view where either changed and hands the window only those
// places, so a still screen costs nearly nothing. The rows of every layer
// are shared out among a few threads.
//
// With motion drawing at half resolution on, a 3D view that changed since the
// last frame is drawn at half the size and scaled up with linear filtering;
// as soon as it is still again it is drawn once more at full size, so a still
// picture is the same as with the option off.
#include <vector>

#include <SDL2/SDL.h>

#include "platform/desktop/pixel_layer.h"
#include "platform/desktop/row_workers.h"
#include "platform/desktop/sprite_cache.h"
#include "platform/desktop/text_cache.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/desktop/view_presenter.h"
#include "platform/desktop/viewport.h"
#include "platform/desktop/world_frame.h"
#include "platform/desktop/world_renderer.h"

namespace engine {
class Engine;
}

namespace engine::desktop {

class SceneRenderer {
public:
    // `helpers`: threads besides the caller's that share the rows out.
    explicit SceneRenderer(SDL_Renderer* renderer, int helpers = RowWorkers::DefaultHelpers());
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
    // Hands the composed view to `presenter` instead of SDL's window (null:
    // the window again); it must outlive the renderer's use of it.
    void SetPresenter(ViewPresenter* presenter) {
        presenter_ = presenter;
        Invalidate();
    }
    // Whether a 3D view in motion is drawn at half resolution (off at first).
    void SetHalfResolutionMotion(bool on) { halfMotion_ = on; }
    // Whether half-size motion keeps the picture of the meshes standing still
    // between frames and draws only what moves over it (on at first; the
    // pixels are the same either way).
    void SetKeepStillPicture(bool on) { keepStill_ = on; }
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

private:
    bool PrepareLayers(glm::ivec2 size);
    std::vector<SDL_Rect> ChangedAreas() const;
    SDL_Rect ScaledUp(const SDL_Rect& r) const;
    void DrawAndCompose(const std::vector<SDL_Rect>& uiAreas, const std::vector<SDL_Rect>& areas);
    void DrawUiRows(const SDL_Rect& u, int first, int end);
    // On a window taller than the canvas, a plain fill across the canvas's
    // width that meets its top or bottom edge (a header's backdrop, a bottom
    // panel, a dim over everything) is carried on to the window's edge, so
    // the bands above and below read as the same panel. With the steps that
    // follow the window's edges (UiDraw::pastCanvas), in drawing order, they
    // are all the UI drawn there.
    void BleedBackdrops();
    void ComposeRows(const SDL_Rect& area, int first, int end, Uint8* pixels, int pitch);
    void Present(const std::vector<SDL_Rect>& areas);
    void PresentElsewhere(const std::vector<SDL_Rect>& areas);

    SDL_Renderer* renderer_;
    ViewPresenter* presenter_ = nullptr;
    RowWorkers workers_;
    SpriteCache sprites_;
    TextCache texts_;
    WorldRenderer world_;
    UiRenderer ui_;
    WorldFrame frame_, drawnWorld_;
    std::vector<UiDraw> list_, drawnList_;
    Viewport viewport_;
    glm::vec2 layerOrigin_{0.0f};  // where the drawn view sits in the window (wider or taller than the canvas)
    SDL_Rect canvasArea_{0, 0, 0, 0};  // the UI's canvas in the layers' pixels
    std::vector<UiDraw> pastCanvas_;   // this frame's steps drawn past the canvas: edge-anchored ones, bled fills
    PixelLayer worldLayer_, halfLayer_;  // the 3D view at full and at half size
    PixelLayer uiLayer_;                 // the UI over transparency, colours times alpha
    SDL_Texture* viewTexture_ = nullptr;  // the composed view, copied to the window
    glm::ivec2 layerSize_{0}, outputSize_{0};
    bool valid_ = false;
    bool halfMotion_ = false;
    bool keepStill_ = true;
    bool worldHalf_ = false;      // the view shows the half-size layer
    bool worldHidden_ = false;  // an opaque full-screen picture hid the 3D view last frame
    bool windowCurrent_ = false;  // the window shows the last frame's view
    float redrawn_ = 1.0f, uiRedrawn_ = 1.0f;
};

// Merges overlapping rectangles; many or large ones become their union.
std::vector<SDL_Rect> MergeAreas(std::vector<SDL_Rect> areas, const SDL_Rect& bounds);

}  // namespace engine::desktop
