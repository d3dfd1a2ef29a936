// The text pictures kept between frames: what the budget drops, and what it
// never drops.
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
