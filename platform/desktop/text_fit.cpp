/*
 * Words are measured at one font size, and smaller sizes are then tried by arithmetic alone.
 * MeasureText groups the widths by paragraph, LinesAt wraps them greedily at a scale, and
 * FitTextSize lowers the size until the lines fit. The font passed in must be open at the designed
 * size, since scales are relative to it.
 */
#include "platform/desktop/text_fit.h"

#include <algorithm>

namespace engine::desktop {

namespace {
// Glyph hinting makes a smaller size a little wider than a scaled one.
constexpr float kSafety = 1.04f;

float Width(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}
}  // namespace

MeasuredText MeasureText(TTF_Font* font, const std::string& text) {
    MeasuredText m;
    if (!font) return m;
    m.space = Width(font, " ");
    m.lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    // Opened up front so back() is valid; empty text still counts as one line.
    m.paragraphs.emplace_back();
    std::string word;
    auto endWord = [&] {
        if (!word.empty()) m.paragraphs.back().push_back(Width(font, word));
        word.clear();
    };
    for (char c : text) {
        if (c == ' ') {
            endWord();
        } else if (c == '\n') {
            endWord();
            m.paragraphs.emplace_back();
        } else {
            // No byte of a multi-byte UTF-8 character equals a space or newline, so characters
            // stay whole.
            word += c;
        }
    }
    endWord();
    return m;
}

int LinesAt(const MeasuredText& m, float scale, float width, float margin) {
    int lines = 0;
    for (const auto& words : m.paragraphs) {
        ++lines;
        float line = 0.0f;
        for (float w : words) {
            const float ww = w * scale * margin;
            if (ww > width) return -1;
            if (line <= 0.0f) {
                line = ww;
            } else if (line + m.space * scale + ww <= width) {
                line += m.space * scale + ww;
            } else {
                ++lines;
                line = ww;
            }
        }
    }
    return lines;
}

int FitTextSize(const MeasuredText& m, int designed, int minimum, float width, float height) {
    minimum = std::min(minimum, designed);
    // Steps shrink with the size: 3 pixels at 72, 1 below 48. Large sizes may therefore skip the
    // exact largest fit.
    for (int size = designed; size > minimum; size -= std::max(1, size / 24)) {
        const float scale = static_cast<float>(size) / designed;
        // With designed 40 and lineSkip 48, three lines at size 20 need 2 * 24 + 20 = 68 pixels.
        const int lines = LinesAt(m, scale, width, kSafety);
        // The last line needs its glyphs' height only, so a one-line label
        // keeps the size its designer gave its box.
        if (lines > 0 && ((lines - 1) * m.lineSkip * scale + size) <= height) return size;
    }
    return minimum;
}

}  // namespace engine::desktop
