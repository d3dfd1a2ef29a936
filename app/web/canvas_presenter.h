#pragma once
// The view put straight into the page's canvas: each composed row is turned
// into the canvas's byte order (R, G, B, opaque) by the thread that composed
// it, and only the changed areas are put into the canvas. SDL's own path
// converts the whole window, copies it whole and sets every alpha byte in
// JavaScript each frame, however little changed.
#include <cstdint>
#include <vector>

#include "platform/desktop/view_presenter.h"

namespace engine::web {

class CanvasPresenter : public desktop::ViewPresenter {
public:
    void Begin(glm::ivec2 output, glm::ivec2 origin, bool whole) override;
    void TakeRows(const SDL_Rect& area, int first, int end, const Uint8* pixels, int pitch) override;
    void Put(const std::vector<SDL_Rect>& areas) override;

private:
    std::vector<uint32_t> rgba_;  // the whole output in the canvas's bytes
    glm::ivec2 size_{0}, origin_{0};
    bool whole_ = true;
};

}  // namespace engine::web
