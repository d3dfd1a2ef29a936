#pragma once
// Shared pieces of the desktop tests: an offscreen window with the scene
// renderer, pixel reads, and a small demo scene (a camera, coloured
// primitives, a canvas with an image, a button with an outline and a shadow,
// a text and a hidden image).
#include <stdlib.h>

#include <memory>
#include <string>

#include <SDL2/SDL.h>
#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "platform/desktop/desktop_window.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/engine.h"
#include "platform/render_model.h"
#include "platform/ui.h"

namespace desktop_test {

using Pixel = glm::ivec4;  // r, g, b, a in 0..255

// The picture of an SDL surface, readable after the surface is gone.
struct Picture {
    int width = 0, height = 0;
    std::vector<Pixel> pixels;

    static Picture From(SDL_Surface* s);  // takes ownership of s
    Pixel at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    Pixel at(glm::vec2 p) const { return at(int(p.x), int(p.y)); }
    // Pixels in the box (centre, half size) that differ from `colour`.
    int CountDifferent(glm::vec2 centre, glm::vec2 half, Pixel colour, int tolerance = 8) const;
};

bool Near(Pixel a, Pixel b, int tolerance = 6);
std::string Show(Pixel p);

// An offscreen window (SDL_VIDEODRIVER=offscreen) with a renderer whose rows
// are shared among `helpers` threads besides the caller's.
class Offscreen {
public:
    explicit Offscreen(int width = 540, int height = 960,
                       int helpers = engine::desktop::RowWorkers::DefaultHelpers());
    engine::desktop::DesktopWindow& window() { return *window_; }
    engine::desktop::SceneRenderer& renderer() { return *renderer_; }
    // Renders the engine's scene and reads the picture back.
    Picture Render(engine::Engine& e);
    // Canvas units to pixels of the last render.
    glm::vec2 Pixel(glm::vec2 canvas) const { return renderer_->viewport().CanvasToPixel(canvas); }

private:
    std::unique_ptr<engine::desktop::DesktopWindow> window_;
    std::unique_ptr<engine::desktop::SceneRenderer> renderer_;
};

// Colours and places of the demo scene.
inline const Pixel kBackground{51, 77, 128, 255};       // the camera's clear colour
inline const glm::vec4 kBackgroundColor{0.2f, 0.3f, 0.5f, 1.0f};
inline const glm::vec2 kImageAt{-300.0f, 650.0f};       // green 200 x 200 image
inline const glm::vec2 kHiddenAt{300.0f, 650.0f};       // magenta image under a group of alpha 0
inline const glm::vec2 kButtonAt{0.0f, -650.0f};        // white 500 x 150 button
inline const glm::vec2 kButtonSize{500.0f, 150.0f};
inline const glm::vec2 kTextAt{0.0f, 350.0f};           // "Quiz Studio", 900 x 160
inline const glm::vec2 kEmptyCorner{-520.0f, -940.0f};  // nothing drawn there
inline const glm::vec3 kCubeAt{0.0f, 1.0f, 4.0f};       // red cube, straight ahead of the camera

// Builds the demo scene into `e` (as its scene definition) and loads it.
void LoadDemoScene(engine::Engine& e);
// Adds a UI object with a rectangle under `parent`.
engine::GameObject& AddUi(engine::Engine& e, engine::GameObject& parent, const std::string& name, glm::vec2 at,
                          glm::vec2 size);
engine::MeshRenderer& AddMesh(engine::Engine& e, const std::string& name, engine::Mesh mesh, glm::vec3 at,
                              glm::vec3 scale, glm::vec4 color);

}  // namespace desktop_test
