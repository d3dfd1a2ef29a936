#include "platform/desktop/sprite_cache.h"

#include <SDL2/SDL_image.h>

#include "platform/log.h"

namespace engine::desktop {

namespace {
// Every pixel white, its alpha kept.
SDL_Surface* Silhouette(SDL_Surface* rgba) {
    SDL_Surface* s = SDL_DuplicateSurface(rgba);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            row[x] = SDL_MapRGBA(s->format, 255, 255, 255, a);
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

SDL_Texture* Upload(SDL_Renderer* r, SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}
}  // namespace

SpriteCache::~SpriteCache() {
    for (auto& [path, e] : entries_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        if (e.silhouette) SDL_DestroyTexture(e.silhouette);
    }
}

const SpriteCache::Entry* SpriteCache::Get(const std::string& path) {
    if (auto it = entries_.find(path); it != entries_.end()) return it->second.texture ? &it->second : nullptr;
    Entry& e = entries_[path];
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("sprite: cannot load " + path + ": " + IMG_GetError());
        return nullptr;
    }
    e.width = rgba->w;
    e.height = rgba->h;
    e.texture = Upload(renderer_, rgba);
    SDL_Surface* white = Silhouette(rgba);
    e.silhouette = Upload(renderer_, white);
    SDL_FreeSurface(white);
    SDL_FreeSurface(rgba);
    return e.texture ? &e : nullptr;
}

}  // namespace engine::desktop
