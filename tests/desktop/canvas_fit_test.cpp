// The browser's canvas size rule (platform/web/canvas_fit.h): the page's
// CSS size at the device's pixels, scaled down within 1080 x 1920 keeping
// its shape, and never a zero or nonsense size from a page being laid out.
#include <gtest/gtest.h>

#include <limits>

#include "platform/web/canvas_fit.h"

namespace {
struct FitCase {
    const char* what;
    glm::dvec2 css;
    double ratio;
    glm::ivec2 canvas;
};

TEST(CanvasFit, DevicePixelsWithinAPhonesFullResolution) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const FitCase cases[] = {
        {"a phone at twice its CSS pixels", {390, 844}, 2.0, {780, 1688}},
        {"a phone at three times: capped on the long side", {390, 844}, 3.0, {887, 1920}},
        {"a wide phone capped on its short side", {412, 732}, 3.0, {1080, 1918}},
        {"landscape: the long side is the width", {844, 390}, 3.0, {1920, 887}},
        {"a desktop window at one pixel per CSS pixel", {540, 960}, 1.0, {540, 960}},
        {"a large monitor is scaled down to the cap", {2560, 1440}, 1.0, {1920, 1080}},
        {"a fractional ratio rounds down", {360, 640}, 1.5, {540, 960}},
        {"a page not laid out yet", {0, 0}, 2.0, {1, 1}},
        {"a ratio the browser does not give", {400, 800}, nan, {400, 800}},
        {"a zero ratio", {400, 800}, 0.0, {400, 800}},
    };
    for (const FitCase& c : cases) {
        const glm::ivec2 got = engine::web::FitCanvas(c.css, c.ratio);
        EXPECT_EQ(got, c.canvas) << c.what << ": got " << got.x << " x " << got.y;
        EXPECT_LE(std::max(got.x, got.y), engine::web::kMaxLongSide) << c.what;
        EXPECT_LE(std::min(got.x, got.y), engine::web::kMaxShortSide) << c.what;
    }
}
}  // namespace
