#pragma once
// The UI of one frame as a list of plain drawing steps (fills, picture copies,
// radial fills) in drawing order. Keeping the list lets the compositor compare
// two frames and redraw only the places where something changed.
#include <vector>

#include <SDL2/SDL.h>

#include "platform/desktop/pixel_layer.h"

namespace engine::desktop {

struct UiDraw {
    enum class Kind { Fill, Copy, Radial };
    Kind kind = Kind::Fill;
    SDL_FRect dst{0, 0, 0, 0};          // output pixels
    SDL_Rect src{0, 0, 0, 0};           // Copy: picture pixels
    SDL_Surface* texture = nullptr;     // Copy, Radial (null: plain colour); ARGB8888
    SDL_Color color{255, 255, 255, 255};  // fill colour or tint
    float amount = 1.0f;                // Radial: share of the turn filled
    bool pastCanvas = false;            // may show above and below the canvas (under an edge anchor)

    bool operator==(const UiDraw& o) const;
    // Pixels it may touch.
    SDL_Rect Bounds() const;
};

// Draws the steps that touch `clip`, clipped to it, over what the layer
// holds there. The layer keeps colours multiplied by their alpha, so the UI
// drawn over transparency is ready to be laid over the 3D view.
void DrawUiList(PixelLayer& layer, const std::vector<UiDraw>& list, const SDL_Rect& clip);

// Up to four rectangles, kept in place (no allocation per call).
struct FRectPieces {
    SDL_FRect pieces[4];
    size_t count = 0;
    void push_back(const SDL_FRect& r) { pieces[count++] = r; }
    const SDL_FRect* begin() const { return pieces; }
    const SDL_FRect* end() const { return pieces + count; }
    size_t size() const { return count; }
};

// The parts of `a` outside `b` (up to four rectangles).
FRectPieces Subtract(const SDL_FRect& a, const SDL_FRect& b);

}  // namespace engine::desktop
