#pragma once
// Sprite pictures decoded with SDL_image, one per file path, kept for
// the life of the renderer (the game's pictures are few and small). Each
// sprite also gets a white silhouette, which outlines and shadows tint.
#include <string>
#include <unordered_map>

#include <SDL2/SDL.h>

namespace engine::desktop {

class SpriteCache {
public:
    struct Entry {
        SDL_Surface* picture = nullptr;     // ARGB8888
        SDL_Surface* silhouette = nullptr;  // ARGB8888
        int width = 0, height = 0;
    };

    SpriteCache() = default;
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Null when the file cannot be decoded (reported once per path).
    const Entry* Get(const std::string& path);

private:
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace engine::desktop
