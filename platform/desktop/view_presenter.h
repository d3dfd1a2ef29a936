#pragma once
// Where the composed view goes instead of SDL's window (the browser's canvas,
// which SDL would fill by copying and converting the whole window each
// frame). The renderer hands over the rows it composed, on the thread that
// composed them, then says which areas to show.
#include <vector>

#include <SDL2/SDL.h>
#include <glm/vec2.hpp>

namespace engine::desktop {

class ViewPresenter {
public:
    virtual ~ViewPresenter() = default;
    // The output is `output` pixels with the view's top-left corner at
    // `origin`; a new size (or `whole`) means everything is put again.
    // `areas`: those whose rows this frame hands over and Put names (the
    // view's coordinates, not overlapping).
    virtual void Begin(glm::ivec2 output, glm::ivec2 origin, bool whole, const std::vector<SDL_Rect>& areas) = 0;
    // Rows [first, end) of the view's `area`, composed as ARGB8888 in
    // `pixels` (the area's top-left corner, `pitch` bytes a row). Called from
    // several threads at once for rows that do not overlap.
    virtual void TakeRows(const SDL_Rect& area, int first, int end, const Uint8* pixels, int pitch) = 0;
    // Shows the areas taken since Begin (the view's coordinates).
    virtual void Put(const std::vector<SDL_Rect>& areas) = 0;
};

}  // namespace engine::desktop
