// The text pictures kept between frames: what the budget drops, and what it
// never drops.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop/text_cache.h"

using namespace engine;
using namespace engine::desktop;

namespace {
// Digits of one size are pictures of one size.
const TextCache::Entry* Digit(TextCache& texts, char d) { return texts.Get(std::string(1, d), 40, false, 0, TextAlign::Center); }

size_t DigitBytes() {
    TextCache probe;
    Digit(probe, '0');
    return probe.bytes();
}
}  // namespace

// A budget of two pictures: the frame's own pictures stay whatever the
// budget; past it the least recently drawn go first, and a picture dropped
// is made again when it is drawn again.
TEST(TextCache, OverItsBudgetDropsTheLeastRecentlyDrawnButNeverTheLastFrames) {
    const size_t one = DigitBytes();
    ASSERT_GT(one, 0u);
    TextCache texts(2 * one);
    auto frame = [&](std::initializer_list<char> digits) {
        for (char d : digits) ASSERT_NE(Digit(texts, d), nullptr);
        texts.EndFrame();
    };
    frame({'1', '2', '3'});
    EXPECT_EQ(texts.size(), 3u) << "all three were drawn in the frame just ended";
    frame({'2', '3'});
    EXPECT_EQ(texts.size(), 2u) << "'1' went";
    EXPECT_EQ(texts.bytes(), 2 * one);
    frame({'3'});
    EXPECT_EQ(texts.size(), 2u) << "within the budget";
    Digit(texts, '1');
    EXPECT_EQ(texts.size(), 3u) << "'1' is made again";
    texts.EndFrame();  // '2' (drawn two frames ago) goes before '3' (one frame ago)
    Digit(texts, '3');
    EXPECT_EQ(texts.size(), 2u) << "'3' was kept";
    Digit(texts, '2');
    EXPECT_EQ(texts.size(), 3u) << "'2' is made again";
}

// Under its budget the cache keeps an unused picture about five seconds.
TEST(TextCache, UnderItsBudgetKeepsAPictureFiveSeconds) {
    TextCache texts;
    Digit(texts, '7');
    for (int i = 0; i < 300; ++i) texts.EndFrame();
    EXPECT_EQ(texts.size(), 1u);
    texts.EndFrame();
    EXPECT_EQ(texts.size(), 0u);
    EXPECT_EQ(texts.bytes(), 0u);
}

// A moving 3D name asks for a new size every frame: the fonts of the frame
// just ended stay, and eight more, the most recently used; a text drawn
// again after its font was closed is the same picture.
TEST(TextCache, KeepsTheFramesFontsAndEightMoreAndDrawsTheSameAfterReopening) {
    TextCache texts;
    auto pixels = [](const TextCache::Entry* e) {
        const auto* p = static_cast<const uint8_t*>(e->picture->pixels);
        return std::vector<uint8_t>(p, p + size_t(e->picture->pitch) * size_t(e->height));
    };
    const std::vector<uint8_t> before = pixels(texts.Get("Camille", 12, true, 0, TextAlign::Center));
    texts.EndFrame();
    for (int size = 13; size <= 32; ++size) texts.Get("Camille " + std::to_string(size), size, true, 0, TextAlign::Center);
    texts.EndFrame();
    EXPECT_EQ(texts.fonts(), 21u) << "twenty used in the frame just ended, one spare";
    texts.Get("Hugo", 40, true, 0, TextAlign::Center);
    texts.EndFrame();
    EXPECT_EQ(texts.fonts(), 9u);
    for (int i = 0; i < 301; ++i) texts.EndFrame();  // the picture of size 12 goes too
    const TextCache::Entry* again = texts.Get("Camille", 12, true, 0, TextAlign::Center);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(pixels(again), before);
}
