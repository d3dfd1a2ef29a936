/*
 * Decodes picture files on first request and keeps them by path, each with its white copy. Get
 * stamps an entry with the current frame number, and EndFrame uses those stamps to pick what to
 * drop before it moves on to the next frame. An entry's pointer therefore holds at least until
 * EndFrame.
 */
#include "platform/desktop/sprite_cache.h"

#include <algorithm>
#include <vector>

#include <SDL2/SDL_image.h>

#include "platform/log.h"
#include "platform/resources.h"

namespace engine::desktop {

namespace {
// Every pixel white, its alpha kept (ARGB8888 in and out).
SDL_Surface* Silhouette(SDL_Surface* argb) {
    SDL_Surface* s = SDL_DuplicateSurface(argb);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // The pitch counts bytes, so the row is found before the cast to 32-bit pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // Only the colour bits are set: 0x80102030 becomes 0x80ffffff.
            row[x] |= 0x00ffffffu;
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

}  // namespace

SpriteCache::~SpriteCache() {
    for (auto& [path, e] : entries_) {
        SDL_FreeSurface(e.picture);
        SDL_FreeSurface(e.silhouette);
    }
}

// Counts both surfaces at four bytes a pixel: 640 x 480 gives 2,457,600, so 13 such pictures fit
// the default budget and a 14th exceeds it.
size_t SpriteCache::Bytes(const Entry& e) { return e.picture ? 2u * size_t(e.width) * size_t(e.height) * 4u : 0u; }

const SpriteCache::Entry* SpriteCache::Get(const std::string& path) {
    if (auto it = entries_.find(path); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.picture ? &it->second : nullptr;
    }
    // Inserted before loading, so each failure below leaves an entry without a picture, and later
    // calls return null from the lookup above.
    Entry& e = entries_[path];
    e.lastUsed = frame_;
    std::string tooLarge;
    if (!Resources::PictureFits(path, tooLarge)) {  // never decoded
        Log::Error("sprite: cannot load " + path + ": " + tooLarge + "; it is left blank");
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(loaded);
    SDL_Surface* white = argb ? Silhouette(argb) : nullptr;
    if (!argb || !white) {
        Log::Error("sprite: cannot load " + path + ": " + IMG_GetError());
        SDL_FreeSurface(argb);
        return nullptr;
    }
    e.width = argb->w;
    e.height = argb->h;
    e.picture = argb;
    e.silhouette = white;
    bytes_ += Bytes(e);
    return &e;
}

// A file that failed to decode stays (empty), so that it is reported once.
void SpriteCache::EndFrame() {
    // Stamps equal to frame_ are spared, so the total may stay over budget when one frame draws
    // that much.
    if (bytes_ > budget_) {
        std::vector<std::pair<long, const std::string*>> older;  // not drawn in the frame ending
        for (const auto& [path, e] : entries_)
            if (e.picture && e.lastUsed < frame_) older.emplace_back(e.lastUsed, &path);
        std::sort(older.begin(), older.end());
        for (const auto& [used, path] : older) {
            if (bytes_ <= budget_) break;
            auto it = entries_.find(*path);
            bytes_ -= Bytes(it->second);
            SDL_FreeSurface(it->second.picture);
            SDL_FreeSurface(it->second.silhouette);
            // Erased by iterator, as path points at the entry's own key and dies with it.
            entries_.erase(it);
        }
    }
    ++frame_;
}

}  // namespace engine::desktop
