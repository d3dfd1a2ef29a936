// Pictures written to new files only: the screenshot tool and recordings
// never replace a file, and a multiplier enlarges the picture.
#include <fstream>
#include <sstream>

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "desktop_fixture.h"
#include "platform/temp_dir.h"

using namespace desktop_test;

namespace {

// Saves pictures of a small offscreen window into a temporary folder, then judges the results from
// disk: decoded image sizes, the untouched bytes of an existing file and the final folder listing.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// An unreadable picture gives 0 x 0, which fails the size comparison.
glm::ivec2 SizeOf(const std::filesystem::path& p) {
    SDL_Surface* s = IMG_Load(p.string().c_str());
    if (!s) return {0, 0};
    glm::ivec2 size{s->w, s->h};
    SDL_FreeSurface(s);
    return size;
}

TEST(SavePngNew, WritesANewFileAtTheMultiplierAndNeverReplacesOne) {
    Offscreen screen(120, 200);
    TempDir dir;
    std::string error;
    ASSERT_TRUE(screen.window().SavePngNew((dir / "one.png").string(), 1, error)) << error;
    ASSERT_TRUE(screen.window().SavePngNew((dir / "two.png").string(), 3, error)) << error;
    EXPECT_EQ(SizeOf(dir / "one.png"), glm::ivec2(120, 200));
    // Both sides scale by the multiplier: 120 * 3 = 360 and 200 * 3 = 600.
    EXPECT_EQ(SizeOf(dir / "two.png"), glm::ivec2(360, 600));

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // save is tried.
    std::ofstream(dir / "taken.png") << "a player's file";
    EXPECT_FALSE(screen.window().SavePngNew((dir / "taken.png").string(), 1, error));
    EXPECT_NE(error.find("taken.png"), std::string::npos) << error;
    EXPECT_EQ(Slurp(dir / "taken.png"), "a player's file");
    int files = 0;
    for (auto& f : std::filesystem::directory_iterator(dir.path())) {
        ++files;
        EXPECT_EQ(f.path().string().find(".part"), std::string::npos) << "no scratch file left";
    }
    // The two saved pictures and the text file; the refused save must add nothing.
    EXPECT_EQ(files, 3);
}

}  // namespace
