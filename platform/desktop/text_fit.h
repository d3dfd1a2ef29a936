#pragma once
// Fitting a text into its box: the largest font size, from the designed one
// down to a readable minimum, at which every word fits the box's width (a
// line breaks only at spaces, never inside a word) and the lines fit its
// height. Widths are measured once at the designed size and scaled, so the
// search opens no other font.
#include <string>
#include <vector>

#include <SDL2/SDL_ttf.h>

namespace engine::desktop {

struct MeasuredText {
    std::vector<std::vector<float>> paragraphs;  // word widths (pixels) per paragraph ('\n' splits them)
    float space = 0.0f;                          // a space's width
    float lineSkip = 0.0f;                       // one line's height
};

MeasuredText MeasureText(TTF_Font* font, const std::string& text);
// Lines the greedy layout takes at `scale` times the measured size within
// `width` pixels, each word widened by `margin`; -1 when a word alone is wider.
int LinesAt(const MeasuredText& m, float scale, float width, float margin = 1.0f);
// The size to draw at: the largest in [minimum, designed] that fits `width`
// by `height` pixels, or `minimum` when none does (the text then overflows
// as little as it can).
int FitTextSize(const MeasuredText& m, int designed, int minimum, float width, float height);

}  // namespace engine::desktop
