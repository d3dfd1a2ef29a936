/*
 * Renders strings with SDL_ttf and keeps the pictures, the fitted sizes and the opened fonts
 * between frames. Fit and Get each build a text key from their arguments in the shared buffer
 * key_, and reach for a font only when the lookup misses. Both pictures and fonts carry the number
 * of the frame that last used them. EndFrame, called once per frame, uses these stamps to drop old
 * pictures and close spare fonts.
 */
#include "platform/desktop/text_cache.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/desktop/text_fit.h"
#include "platform/log.h"

namespace engine::desktop {

namespace {
constexpr long kKeepFrames = 300;  // about five seconds at 60 frames per second

// Writes the digits without a temporary string; 24 characters hold any 64-bit value with its sign.
void AppendNumber(std::string& s, long v) {
    char digits[24];
    s.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

int WrapAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        default: return TTF_WRAPPED_ALIGN_CENTER;
    }
}
}  // namespace

const char* FontPath(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

TextCache::TextCache(size_t budgetBytes) : budget_(budgetBytes) {
    if (TTF_Init() != 0) Log::Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
}

// The fonts must be closed before TTF_Quit shuts the library down.
TextCache::~TextCache() {
    for (auto& [key, e] : entries_) Release(e);
    for (auto& [key, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font;
    }
    TTF_Font* f = TTF_OpenFont(FontPath(bold), pixelSize);
    // Logged once for the whole cache, whatever sizes fail later.
    if (!f && !reportedMissingFont_) {
        reportedMissingFont_ = true;
        Log::Error(std::string("text: cannot open ") + FontPath(bold) + ": " + TTF_GetError());
    }
    fonts_[key] = {f, frame_};
    return f;
}

// Returns pixelSize unchanged when there is nothing to shrink or no font to measure with. A
// regular "Score" at 24, minimum 12, in 200 x 40 gets the key "Score", the separator, then
// "24,12r200x40".
int TextCache::Fit(const std::string& text, int pixelSize, int minimum, bool bold, int width, int height) {
    if (text.empty() || minimum >= pixelSize) return pixelSize;
    std::string& key = key_;
    key.assign(text);
    // Keeps the text apart from the numbers: without it "A1" at size 24 and "A" at size 124 would
    // both start with "A124".
    key += '\x1f';
    AppendNumber(key, pixelSize);
    key += ',';
    AppendNumber(key, minimum);
    key += bold ? 'b' : 'r';
    AppendNumber(key, width);
    key += 'x';
    AppendNumber(key, height);
    if (auto it = fits_.find(key); it != fits_.end()) return it->second;
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return pixelSize;
    // Clearing everything costs only new measurements, since callers receive the size by value.
    if (fits_.size() > 4096) fits_.clear();  // a counter or a timer leaves one per value
    return fits_[key] = FitTextSize(MeasureText(font, text), pixelSize, minimum, float(width), float(height));
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                       TextAlign align) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    // Clamped before the key is built, so sizes 600 and 700 share one picture and one font.
    pixelSize = std::min(pixelSize, 512);
    std::string& key = key_;
    key.assign(text);
    key += '\x1f';
    AppendNumber(key, pixelSize);
    key += bold ? 'b' : 'r';
    AppendNumber(key, wrapWidth);
    key += 'a';
    AppendNumber(key, static_cast<int>(align));
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    // The alignment is a setting of the font, which other entries share, so it is set again before
    // each rendering.
    TTF_SetFontWrappedAlign(font, WrapAlign(align));
    // The colour is not part of the key, so it has to be the same for every entry.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, wrapWidth)
                                   : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!s) return nullptr;
    Entry e;
    e.picture = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    e.width = s->w;
    e.height = s->h;
    e.lastUsed = frame_;
    SDL_FreeSurface(s);
    if (!e.picture) return nullptr;
    // Release subtracts this same product, which keeps bytes_ equal to the sum over the entries.
    bytes_ += size_t(e.picture->pitch) * size_t(e.height);
    return &(entries_[key] = e);
}

// Leaves an empty entry in the map; erasing it is up to the caller.
void TextCache::Release(Entry& e) {
    if (e.picture) {
        bytes_ -= size_t(e.picture->pitch) * size_t(e.height);
        SDL_FreeSurface(e.picture);
    }
    e = Entry{};
}

void TextCache::EndFrame() {
    // Both drops run before the frame number rises, because they spare what is stamped with
    // frame_; afterwards, this frame's pictures and fonts would count as old.
    DropOverBudget();
    DropSpareFonts();
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A picture last used in frame 10 goes at the end of frame 310, when frame_ becomes 311
        // and the difference is 301.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            Release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// A font that failed to open is kept (null), so that it is not tried again.
void TextCache::DropSpareFonts() {
    std::vector<std::pair<long, std::pair<int, bool>>> spare;  // not used in the frame ending
    for (const auto& [key, f] : fonts_)
        if (f.font && f.lastUsed < frame_) spare.emplace_back(f.lastUsed, key);
    if (spare.size() <= kSpareFonts) return;
    std::sort(spare.begin(), spare.end());
    // Closes the longest unused and leaves kSpareFonts of them open; adding on the left avoids an
    // unsigned subtraction. Finished pictures do not depend on their font, and Font opens a closed
    // one again on demand.
    for (size_t i = 0; i + kSpareFonts < spare.size(); ++i) {
        auto it = fonts_.find(spare[i].second);
        TTF_CloseFont(it->second.font);
        fonts_.erase(it);
    }
}

void TextCache::DropOverBudget() {
    if (bytes_ <= budget_) return;
    std::vector<std::pair<long, const std::string*>> older;  // not drawn in the frame ending
    for (const auto& [key, e] : entries_)
        if (e.lastUsed < frame_) older.emplace_back(e.lastUsed, &key);
    // Oldest first, so the loop can stop as soon as the total fits.
    std::sort(older.begin(), older.end());
    for (const auto& [used, key] : older) {
        if (bytes_ <= budget_) break;
        auto it = entries_.find(*key);
        Release(it->second);
        entries_.erase(it);
    }
}

}  // namespace engine::desktop
