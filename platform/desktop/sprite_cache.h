#pragma once
// Sprite pictures decoded with SDL_image, one per file path. Each sprite also
// gets a white silhouette, which outlines and shadows tint. The question
// pictures are many and large (640 x 480, over 2 MB decoded with their
// silhouettes), so beyond a budget the least recently drawn are dropped
// (never one drawn in the frame just ended, which the next frame compares
// itself with) and decoded again when shown again.
#include <cstddef>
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
        long lastUsed = 0;
    };

    // The most bytes of decoded pictures kept between frames.
    static constexpr size_t kDefaultBudgetBytes = 32u << 20;

    explicit SpriteCache(size_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Null when the file cannot be decoded (reported once per path).
    const Entry* Get(const std::string& path);
    // Marks the end of a frame; drops the least recently drawn over the budget.
    void EndFrame();
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }

private:
    static size_t Bytes(const Entry& e);
    std::unordered_map<std::string, Entry> entries_;
    size_t budget_, bytes_ = 0;
    long frame_ = 0;
};

}  // namespace engine::desktop
