#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SnowfallTestSupport.h"
#include "snow/FlakeBudget.h"
#include "tools/snowfall/ImageFiles.h"
#include "tools/snowfall/Snowfall.h"

namespace {

CSnowfallSettings Settings(int starSpeed, int starNumber, bool blank, std::uint32_t seed) {
    CSnowfallSettings settings;
    settings.m_nStarSpeed = starSpeed;
    settings.m_nStarNumber = starNumber;
    settings.m_bBlankScreen = blank;
    settings.m_nSeed = seed;
    return settings;
}

int DifferentPixels(const CPicture& a, const CPicture& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.m_pixels.size(); ++i) count += a.m_pixels[i] != b.m_pixels[i];
    return count;
}

// The snowfall's picture after each number of ticks, whatever the settings,
// pinned by its hash, as the scene hash test pins the scene: the values are
// those of a run that matched the saver's window, driven tick by tick, pixel
// for pixel. Any change to how the renderer drives the scene changes them.
TEST(SnowfallTest, ShowsThePinnedPictureAfterEachTick) {
    constexpr int kCounts = 6;
    const int ticks[kCounts] = {0, 1, 2, 37, 150, 400};
    struct Case {
        int width, height;
        CSnowfallSettings settings;
        std::uint64_t hashes[kCounts];  // after each of ticks
    };
    const Case cases[] = {
        {800,
         600,
         Settings(50, 6, false, 1),
         {0x25efd58157a55725ull, 0x25efd58157a55725ull, 0x25efd58157a55725ull, 0x8359fe1aca0d74bcull,
          0xd8f006f63272adacull, 0x4d0f6bfa4eab58f5ull}},
        {1024,
         768,
         Settings(100, 60, false, 20231225),
         {0xd653984813f95f3cull, 0xd653984813f95f3cull, 0xd653984813f95f3cull, 0x246e42793db8c9c5ull,
          0x5c66493235d6fab5ull, 0x21b6d60381e3ecfdull}},
        {900,
         500,
         Settings(0, 100, true, 7),
         {0x54e338cb49a8d425ull, 0x54e338cb49a8d425ull, 0x54e338cb49a8d425ull, 0x54e338cb49a8d425ull,
          0x54e338cb49a8d425ull, 0x57742d754727195ull}},
        {640,
         480,
         Settings(70, 30, false, 3),
         {0xf318e0e2f9b92325ull, 0xf318e0e2f9b92325ull, 0xf318e0e2f9b92325ull, 0x663f2e68627ea60cull,
          0x12a55ad7ca2744d5ull, 0xdd8cfdd84a1b485cull}},  // narrow: blanked, as the saver blanks it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", seed " << c.settings.m_nSeed);
        const CPicture picture = TestPicture(c.width, c.height);
        CSnowfall snowfall(picture, c.settings);
        snowfall.Paint();
        for (int i = 0; i < kCounts; ++i) {
            while (snowfall.Ticks() < ticks[i]) snowfall.Tick();
            EXPECT_EQ(PictureHash(snowfall.Picture()), c.hashes[i])
                << "after " << ticks[i] << " ticks: 0x" << std::hex << PictureHash(snowfall.Picture());
        }
        // The run reached the snow: flakes are on the picture by its end.
        EXPECT_GT(DifferentPixels(snowfall.Picture(), SnowfallPictures(picture, c.settings, {0})[0]), 0);
        EXPECT_EQ(snowfall.Scene().Capacity(), FlakeCapacity(c.width, c.height));
    }
}

// Blank screen, and a window narrower than the saver's wide windows, show
// the snow over black; a wide window shows it over the picture.
TEST(SnowfallTest, BlanksWhereTheSaverDoes) {
    struct Case {
        int width;
        bool blank;
        bool black;
    };
    const Case cases[] = {{800, false, false}, {800, true, true}, {799, false, true}, {1280, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << (c.blank ? ", blank" : ""));
        CSnowfall snowfall(TestPicture(c.width, 600), Settings(50, 6, c.blank, 1));
        snowfall.Paint();
        int black = 0, white = 0;
        for (std::uint32_t pixel : snowfall.Picture().m_pixels) {
            black += pixel == kBlackPixel;
            white += pixel == kWhitePixel;
        }
        const int all = static_cast<int>(snowfall.Picture().m_pixels.size());
        if (c.black) {
            EXPECT_EQ(black + white, all);  // white only where a flake is drawn
            EXPECT_GT(black, all * 9 / 10);
        } else {
            EXPECT_EQ(black, 0);
        }
    }
}

TEST(SnowfallTest, TheSampleDesktopIsAFullHdPictureWithWhiteToSettleOn) {
    CPicture picture;
    std::string error;
    ASSERT_TRUE(ReadPicture(std::string(TAVRIN_SOURCE_DIR) + "/tools/desktop/desktop.png", picture, error)) << error;
    ASSERT_EQ(picture.m_nWidth, 1920);
    ASSERT_EQ(picture.m_nHeight, 1080);
    const auto at = [&](int x, int y) { return picture.m_pixels[static_cast<std::size_t>(y) * 1920 + x]; };
    // The taskbar's white top edge, and none of the three probes of the
    // all-white test, which would blank the saver.
    EXPECT_EQ(at(960, 1080 - 40), kWhitePixel);
    EXPECT_NE(at(960, 10), kWhitePixel);
    EXPECT_NE(at(10, 1070), kWhitePixel);
    EXPECT_NE(at(1910, 1070), kWhitePixel);
}

}  // namespace
