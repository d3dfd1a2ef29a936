#pragma once
// What every window benchmark measures a scene against: the bare loop of the
// same window and run, clearing and presenting and nothing else.
#include <SDL.h>

#include <chrono>
#include <vector>

#include "platform/desktop/desktop_window.h"

using Wall = std::chrono::steady_clock;

inline double Ms(Wall::time_point a, Wall::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Frame times (ms) of `count` frames of the bare loop.
inline std::vector<double> BareFrames(engine::desktop::DesktopWindow& w, int count = 600) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i) {
        auto t0 = Wall::now();
        SDL_SetRenderDrawColor(w.renderer(), 26, 20, 51, 255);
        SDL_RenderClear(w.renderer());
        w.Present();
        out.push_back(Ms(t0, Wall::now()));
    }
    return out;
}
