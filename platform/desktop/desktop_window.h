#pragma once
// The game's window: portrait (540 x 960 by default), resizable, drawn by
// SDL's software renderer so that it runs without a graphics card and under
// the offscreen video driver.
#include <optional>
#include <stdexcept>
#include <string>

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

namespace engine::desktop {

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title;  // the game names its window
    // Where the window opens; centred when unset.
    std::optional<glm::ivec2> position{};
    bool fullscreen = false;  // the desktop's resolution, no border
};

// What the game remembers of its window between runs.
struct WindowPlacement {
    glm::ivec2 position{0};
    glm::ivec2 size{540, 960};  // the size when not full screen
    bool fullscreen = false;
};

class DesktopWindow {
public:
    // Throws std::runtime_error when SDL cannot open the window.
    explicit DesktopWindow(const WindowOptions& options = {});
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // Size of the drawing surface in pixels.
    glm::ivec2 outputSize() const;
    // Output pixels per window coordinate (mouse positions come in the latter).
    glm::vec2 outputPerWindowUnit() const;

    void Present() { SDL_RenderPresent(renderer_); }

    bool fullscreen() const;
    void SetFullscreen(bool on);
    // Position and size of the window out of full screen, and whether it is.
    WindowPlacement placement() const;
    // The picture drawn so far this frame as an RGBA surface (the caller frees
    // it), or null.
    SDL_Surface* Capture() const;
    // Writes the current picture to a PNG file; false (with `error`) on failure.
    bool SavePng(const std::string& path, std::string& error) const;
    // Writes the current picture, `scale` times its size, to a new PNG file:
    // an existing file is never replaced, and a crash while writing leaves no
    // partial file under that name. False (with `error`) on failure.
    bool SavePngNew(const std::string& path, int scale, std::string& error) const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // The windowed place, kept while full screen so that it can be saved.
    glm::ivec2 windowedPos_{0}, windowedSize_{0};
};

}  // namespace engine::desktop
