#pragma once
// Text rasterised with SDL_ttf, kept as pictures between frames. Text is drawn
// white and tinted when copied, so a colour or alpha tween does not raster it
// again; an entry unused for a few seconds is dropped, and beyond a budget of
// pictures the least recently used are dropped first (never one drawn in the
// frame just ended, which the next frame compares itself with). Fonts are
// kept the same way, a few of them: each size opened holds its own copy of
// the font's tables, and a 3D name seen by a moving camera asks for a new
// size every frame.
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "platform/ui.h"

namespace engine::desktop {

class TextCache {
public:
    struct Entry {
        SDL_Surface* picture = nullptr;  // white text over transparency, ARGB8888
        int width = 0, height = 0;
        long lastUsed = 0;
    };

    // The most bytes of pictures kept between frames (those of the frame just
    // drawn always stay): a counter or a timer leaves a picture per value.
    static constexpr size_t kDefaultBudgetBytes = 4u << 20;
    // Fonts kept beside those used in the frame just ended.
    static constexpr size_t kSpareFonts = 8;

    explicit TextCache(size_t budgetBytes = kDefaultBudgetBytes);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text at `pixelSize`, wrapped at `wrapWidth` pixels (0: one line);
    // null for empty text or when no font could be opened.
    const Entry* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align);
    // The size at which the text fits `width` by `height` pixels, breaking
    // only at spaces: the largest from `pixelSize` down to `minimum`
    // (text_fit.h); remembered per text and box.
    int Fit(const std::string& text, int pixelSize, int minimum, bool bold, int width, int height);
    // Marks the end of a frame; drops what went unused for a while.
    void EndFrame();
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    size_t fonts() const { return fonts_.size(); }

private:
    TTF_Font* Font(int pixelSize, bool bold);
    void Release(Entry& e);
    void DropOverBudget();
    void DropSpareFonts();

    struct OpenFont {
        TTF_Font* font = nullptr;
        long lastUsed = 0;
    };
    std::map<std::pair<int, bool>, OpenFont> fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, int> fits_;
    std::string key_;  // the key being looked up, kept so that a look-up allocates nothing
    size_t budget_, bytes_ = 0;
    long frame_ = 0;
    bool reportedMissingFont_ = false;
};

// The font files used (regular and bold).
const char* FontPath(bool bold);

}  // namespace engine::desktop
