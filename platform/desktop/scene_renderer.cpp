#include "platform/desktop/scene_renderer.h"

#include "platform/engine.h"

namespace engine::desktop {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), sprites_(renderer), texts_(renderer), world_(renderer, texts_), ui_(renderer, sprites_, texts_) {}

void SceneRenderer::Render(Engine& engine) {
    CollectWorld(engine, frame_);
    Render(engine, frame_);
}

void SceneRenderer::Render(Engine& engine, const WorldFrame& world) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    viewport_ = Viewport::Letterbox(glm::vec2(w, h));
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    SDL_Rect view{static_cast<int>(viewport_.origin.x), static_cast<int>(viewport_.origin.y),
                  static_cast<int>(viewport_.size.x), static_cast<int>(viewport_.size.y)};
    SDL_Color bg = ToSdlColor(glm::vec4(glm::vec3(world.background), 1.0f));
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, &view);
    SDL_RenderSetClipRect(renderer_, &view);
    world_.Draw(world, viewport_);
    ui_.Draw(engine, viewport_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_.EndFrame();
}

}  // namespace engine::desktop
