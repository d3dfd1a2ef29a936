// The decoded pictures kept between frames: the question pictures are large,
// so past the budget the least recently drawn go, never the last frame's.
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include "platform/desktop/sprite_cache.h"

using namespace engine::desktop;

namespace {
namespace fs = std::filesystem;

// A picture of the question pictures' size, as a file.
std::string Picture(const fs::path& dir, const std::string& name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 50, 40));
    const std::string path = (dir / (name + ".bmp")).string();
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}
}  // namespace

TEST(SpriteCache, OverItsBudgetDropsTheLeastRecentlyDrawnButNeverTheLastFrames) {
    const fs::path dir = fs::temp_directory_path() / ("qs_sprites_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string a = Picture(dir, "a"), b = Picture(dir, "b"), c = Picture(dir, "c");
    const size_t one = 2u * 640u * 480u * 4u;  // the picture and its silhouette
    SpriteCache sprites(2 * one);
    auto frame = [&](std::initializer_list<std::string> paths) {
        for (const auto& p : paths) ASSERT_NE(sprites.Get(p), nullptr) << p;
        sprites.EndFrame();
    };
    frame({a, b, c});
    EXPECT_EQ(sprites.size(), 3u) << "all three were drawn in the frame just ended";
    frame({b, c});
    EXPECT_EQ(sprites.size(), 2u) << "a went";
    EXPECT_EQ(sprites.bytes(), 2 * one);
    const auto* again = sprites.Get(a);
    ASSERT_NE(again, nullptr) << "a is decoded again when shown again";
    EXPECT_EQ(again->width, 640);
    EXPECT_EQ(sprites.Get((dir / "missing.bmp").string()), nullptr);
    sprites.EndFrame();
    EXPECT_LE(sprites.bytes(), 2 * one);
    fs::remove_all(dir);
}
