#pragma once
// Draws one frame of the engine's scene into an SDL renderer: black bars
// around the letterboxed portrait view, the main camera's background colour,
// the 3D studio, then the UI canvases on top.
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

    // Reads the scene and draws it over the whole output.
    void Render(Engine& engine);
    // Draws a given 3D description with the scene's UI on top.
    void Render(Engine& engine, const WorldFrame& world);

    // Where the last frame was drawn (for converting pointer positions).
    const Viewport& viewport() const { return viewport_; }
    const WorldFrame& world() const { return frame_; }
    size_t trianglesDrawn() const { return world_.trianglesDrawn(); }

private:
    SDL_Renderer* renderer_;
    SpriteCache sprites_;
    TextCache texts_;
    WorldRenderer world_;
    UiRenderer ui_;
    WorldFrame frame_;
    Viewport viewport_;
};

}  // namespace engine::desktop
