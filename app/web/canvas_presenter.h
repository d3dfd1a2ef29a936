#pragma once
// The view put straight into the page's canvas: each composed row is turned
// into the canvas's byte order (R, G, B, opaque) by the thread that composed
// it, and only the changed areas are put into the canvas, each packed on its
// own (only its pixels are copied out of the game's memory, not whole rows).
// SDL's own path converts the whole window, copies it whole and sets every
// alpha byte in JavaScript each frame, however little changed.
#include <cstdint>
#include <vector>

#include "platform/desktop/view_presenter.h"

namespace engine::web {

class CanvasPresenter : public desktop::ViewPresenter {
public:
    void Begin(glm::ivec2 output, glm::ivec2 origin, bool whole, const std::vector<SDL_Rect>& areas) override;
    void TakeRows(const SDL_Rect& area, int first, int end, const Uint8* pixels, int pitch) override;
    void Put(const std::vector<SDL_Rect>& areas) override;

private:
    // An area of the frame within the output, and where its rows lie in packed_.
    struct Packed {
        SDL_Rect area;  // the view's coordinates, as handed over
        int x, y, w, h;  // the output's pixels it covers
        size_t at;
    };
    const Packed* Find(const SDL_Rect& area) const;

    std::vector<uint32_t> rgba_;    // the whole output in the canvas's bytes (a frame put whole)
    std::vector<uint32_t> packed_;  // this frame's areas, each w x h pixels one after another
    std::vector<Packed> areas_;
    glm::ivec2 size_{0}, origin_{0};
    bool whole_ = true;
};

}  // namespace engine::web
