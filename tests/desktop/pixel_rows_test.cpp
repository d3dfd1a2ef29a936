// The row-at-a-time composition gives the bytes of the pixel-at-a-time
// definition, for the edge values of every channel and many random pixels,
// at every row length around the width of one step (so the pixels left over
// after the wide steps are checked too).
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop/pixel_rows.h"

using namespace engine::desktop;

namespace {

// Pixels whose channels are 0, 1, 127, 128, 254, 255 in turn, then random.
std::vector<uint32_t> Pixels(size_t n, uint32_t seed) {
    const uint32_t edges[] = {0, 1, 127, 128, 254, 255};
    std::mt19937 random(seed);
    std::vector<uint32_t> out;
    for (uint32_t a : edges)
        for (uint32_t c : edges) out.push_back(a << 24 | c << 16 | (255 - c) << 8 | c);
    while (out.size() < n) out.push_back(random());
    out.resize(n);
    return out;
}

TEST(PixelRows, EachRowFunctionMatchesThePixelDefinitionAtEveryLength) {
    const size_t kPixels = 4096;
    std::vector<uint32_t> a = Pixels(kPixels, 1), b = Pixels(kPixels, 2), out(kPixels);
    std::vector<uint16_t> weights(kPixels);
    for (size_t i = 0; i < kPixels; ++i) weights[i] = uint16_t(i % 257);  // 0..256
    // UI in runs of clear and of opaque pixels, as over most of a screen,
    // some runs shorter than a step and out of step.
    std::vector<uint32_t> runs = Pixels(kPixels, 3);
    for (size_t i = 0; i < kPixels; ++i) {
        size_t run = (i + i / 7) / 5 % 3;
        if (run < 2) runs[i] = (runs[i] & 0xffffffu) | (run ? 0xff000000u : 0u);
    }
    for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 13, 36, int(kPixels)}) {
        for (const auto* ui : {&a, &runs}) {
            OverRow(ui->data(), b.data(), out.data(), n);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(out[size_t(i)], OverPixel((*ui)[size_t(i)], b[size_t(i)])) << "over, " << i;
        }
        for (uint32_t t : {0u, 1u, 64u, 128u, 192u, 255u, 256u}) {
            LerpRow(a.data(), b.data(), t, out.data(), n);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(out[size_t(i)], LerpPixel(a[size_t(i)], b[size_t(i)], t)) << "lerp by " << t << ", " << i;
        }
        LerpRowEach(a.data(), b.data(), weights.data(), out.data(), n);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(out[size_t(i)], LerpPixel(a[size_t(i)], b[size_t(i)], weights[size_t(i)])) << "lerp, " << i;
    }
}

// Scaling up to exactly double size reads the pixels and weights the general
// taps give, for every source length a window can have, and the row at a
// time gives the bytes of the pixel at a time wherever the row starts.
TEST(PixelRows, WideningToDoubleSizeIsTheGeneralScalingWithItsTapsKnown) {
    std::vector<uint32_t> src = Pixels(1200, 3);
    for (int count = 1; count <= 1200; ++count)
        for (int x = 0; x < 2 * count; ++x) {
            ScaleTap t = TapAt(x, 2 * count, count);
            ASSERT_EQ(WidenPixel(src.data(), count, x), LerpPixel(src[size_t(t.first)], src[size_t(t.second)], t.weight))
                << count << " pixels, x " << x;
        }
    std::vector<uint32_t> out(64);
    for (int count : {1, 2, 3, 4, 5, 7, 8, 9, 16, 31})
        for (int first = 0; first < 2 * count; ++first)
            for (int n = 0; first + n <= 2 * count; ++n) {
                WidenRow(src.data(), count, first, out.data(), n);
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ(out[size_t(i)], WidenPixel(src.data(), count, first + i))
                        << count << " pixels from " << first << ", " << n << " long, at " << i;
            }
}

TEST(PixelRows, TheDefinitionsKeepTheirMeaning) {
    struct Case {
        uint32_t ui, world, over;
    };
    const Case cases[] = {
        {0x00000000u, 0x00123456u, 0xff123456u},  // nothing over the view
        {0x00ffffffu, 0xff123456u, 0xff123456u},  // alpha 0 hides its colours
        {0xff102030u, 0xffabcdefu, 0xff102030u},  // opaque UI
        {0x80404040u, 0xffffffffu, 0xffbfbfbfu},  // half white under half grey: 64 + 127
        {0x80ff0000u, 0xffff0000u, 0xffff0000u},  // a sum past 255 stops there
    };
    for (const Case& c : cases) EXPECT_EQ(OverPixel(c.ui, c.world), c.over) << std::hex << c.ui;
    EXPECT_EQ(LerpPixel(0xff000000u, 0xffffffffu, 128), 0xff7f7f7fu);
    EXPECT_EQ(LerpPixel(0x00102030u, 0xffffffffu, 0), 0xff102030u);
    EXPECT_EQ(LerpPixel(0x00102030u, 0xff405060u, 256), 0xff405060u);
}

}  // namespace
