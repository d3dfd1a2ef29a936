/*
 * Owns the SDL window and its software renderer, and saves the drawn picture as PNG. The
 * constructor either acquires everything or undoes what it started and throws, so the other
 * methods can rely on both pointers. Position and size are noted on entering full screen, which
 * lets placement() report the windowed place at any time. Both PNG writers start from Capture,
 * which reads the renderer's current contents, so they belong between drawing and Present.
 */
#include "platform/desktop/desktop_window.h"

#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine::desktop {

DesktopWindow::DesktopWindow(const WindowOptions& o) {
    // Present our software picture straight to the window: otherwise SDL may
    // hand it to a GL context, which without a graphics card means a second
    // software rasteriser (and its threads) copying every frame. The
    // environment variable of the same hint still overrides this.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    const int x = o.position ? o.position->x : int(SDL_WINDOWPOS_CENTERED);
    const int y = o.position ? o.position->y : int(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow(o.title.c_str(), x, y, o.width, o.height,
                               SDL_WINDOW_RESIZABLE | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    // Covers both failures, since without a window no renderer is attempted. The destructor does
    // not run when a constructor throws, so the cleanup is done by hand, after copying the error
    // text that later SDL calls could replace.
    if (!renderer_) {
        std::string why = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open the window: " + why);
    }
    SDL_GetWindowPosition(window_, &windowedPos_.x, &windowedPos_.y);
    windowedSize_ = {o.width, o.height};
}

bool DesktopWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void DesktopWindow::SetFullscreen(bool on) {
    // Needed for more than speed: entering full screen twice would overwrite the saved windowed
    // place with the full-screen one.
    if (on == fullscreen()) return;
    if (on) {
        SDL_GetWindowPosition(window_, &windowedPos_.x, &windowedPos_.y);
        SDL_GetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
    }
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

WindowPlacement DesktopWindow::placement() const {
    WindowPlacement p;
    p.fullscreen = fullscreen();
    if (p.fullscreen) {
        // SDL would report the full-screen geometry here, so the values saved before the switch
        // are used.
        p.position = windowedPos_;
        p.size = windowedSize_;
    } else {
        SDL_GetWindowPosition(window_, &p.position.x, &p.position.y);
        SDL_GetWindowSize(window_, &p.size.x, &p.size.y);
    }
    return p;
}

DesktopWindow::~DesktopWindow() {
    // Released in reverse order of creation: the renderer draws into the window, and both need the
    // video subsystem.
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 DesktopWindow::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

glm::vec2 DesktopWindow::outputPerWindowUnit() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    glm::ivec2 out = outputSize();
    // A window without area gives a factor of 1 rather than a division by zero. Otherwise a
    // 540-wide window with 1080 output pixels gives 2, so a mouse x of 100 means pixel 200.
    if (w <= 0 || h <= 0) return glm::vec2(1.0f);
    return {float(out.x) / w, float(out.y) / h};
}

SDL_Surface* DesktopWindow::Capture() const {
    glm::ivec2 size = outputSize();
    // RGBA32 means the bytes lie in R, G, B, A order on any machine; the surface and the read
    // below must name the same format.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool DesktopWindow::SavePng(const std::string& path, std::string& error) const {
    SDL_Surface* s = Capture();
    if (!s) {
        error = std::string("cannot read the picture: ") + SDL_GetError();
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) error = "cannot write " + path + ": " + IMG_GetError();
    // Capture hands over ownership, so the surface is freed whether or not the file was written.
    SDL_FreeSurface(s);
    return ok;
}

namespace {
// The picture `scale` times larger (the same surface when scale is 1).
SDL_Surface* Enlarged(SDL_Surface* s, int scale) {
    // Past this line s is used up: it is freed even when scaling fails, so the caller frees only
    // the surface it gets back. At scale 2 a 540 x 960 picture becomes 1080 x 1920.
    if (scale <= 1) return s;
    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, s->w * scale, s->h * scale, 32, SDL_PIXELFORMAT_RGBA32);
    if (big && SDL_BlitScaled(s, nullptr, big, nullptr) != 0) {
        SDL_FreeSurface(big);
        big = nullptr;
    }
    SDL_FreeSurface(s);
    return big;
}
}  // namespace

bool DesktopWindow::SavePngNew(const std::string& path, int scale, std::string& error) const {
    SDL_Surface* s = Enlarged(Capture(), scale);
    if (!s) {
        error = std::string("cannot read the picture: ") + SDL_GetError();
        return false;
    }
    // Written beside the target under a private name, then linked in: link()
    // fails rather than replace a file that is already there.
    static std::atomic<int> serial{0};
    // The process id separates running programs and the serial separates calls within one, so two
    // writers never share a part file. Staying in the target's folder also matters because a hard
    // link cannot cross file systems.
    const std::string part = path + ".part" + std::to_string(getpid()) + "_" + std::to_string(serial++);
    bool ok = IMG_SavePNG(s, part.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) {
        error = "cannot write " + path + ": " + IMG_GetError();
    } else if (link(part.c_str(), path.c_str()) != 0) {
        // Here the cause is a system call, such as the target already existing, so the text comes
        // from errno and not from SDL_image.
        error = "cannot write " + path + ": " + std::strerror(errno);
        ok = false;
    }
    // Runs on success and failure alike. After a successful link the data lives on under the
    // target name, and otherwise this removes the leftover.
    unlink(part.c_str());
    return ok;
}

}  // namespace engine::desktop
