#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "SnowTestSupport.h"
#include "snow/BitmapSurface.h"
#include "snow/FlakeBudget.h"
#include "snow/SnowScene.h"

namespace {

// What the first set-up takes as the scene of a picture 30 high: the picture,
// or black where the "Blankscr" setting is set, where the scene is narrower
// than 800, or where the picture is white at all three probes, (width / 2,
// 10), (10, 20) and (width - 10, 20).
TEST(SnowSceneTest, TheFirstSetUpTakesThePictureOrBlack) {
    struct Case {
        const char* name;
        int width;
        PixelColor picture;
        PixelColor atFirstProbe;
        bool blankScreen;
        PixelColor captured;  // elsewhere than at the first probe; 0 when blanked
    };
    const Case kCases[] = {
        {"a picture", 800, kPictureColor, kPictureColor, false, kPictureColor},
        {"a picture, blanked", 800, kPictureColor, kPictureColor, true, 0},
        {"a picture, narrower than 800", 799, kPictureColor, kPictureColor, false, 0},
        {"a picture, narrower than 800 and blanked", 40, kPictureColor, kPictureColor, true, 0},
        {"a picture, wider than 800", 1500, kPictureColor, kPictureColor, false, kPictureColor},
        {"white at every probe", 800, kSnowWhite, kSnowWhite, false, 0},
        {"white but at one probe", 800, kSnowWhite, kPictureColor, false, kSnowWhite},
        {"white but nearly so at one probe", 800, kSnowWhite, kNearlyWhite, false, kSnowWhite},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const int probeX = c.width / 2;
        CMemorySurface surface(c.width, 30, c.picture);
        surface.SetPixelV(probeX, 10, c.atFirstProbe);
        CPortableRandom random(1);
        CSnowScene snow(15, 50, random);
        snow.SetUp(surface, c.width, 30, c.blankScreen, 6);
        ASSERT_TRUE(snow.Captured());
        ASSERT_EQ(snow.Buffers().Width(), c.width);
        ASSERT_EQ(snow.Buffers().Height(), 30);
        const bool blanked = c.captured == 0;
        int wrong = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < c.width; ++x) {
                const PixelColor expected = blanked ? 0 : x == probeX && y == 10 ? c.atFirstProbe : c.picture;
                wrong += snow.Buffers().Background(x, y) != expected || surface.GetPixel(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// The count follows "Star Number" at every set-up, within the array, and only
// on a scene of the size first taken; later set-ups take nothing anew.
TEST(SnowSceneTest, EverySetUpCountsTheFlakesOnTheSceneFirstTaken) {
    CMemorySurface surface(900, 200, kPictureColor);
    CPortableRandom random(2);
    CSnowScene snow(600, 50, random);
    snow.SetUp(surface, 900, 200, false, 6);
    EXPECT_EQ(snow.ActiveFlakes(), ActiveFlakeCount(900, 200, 6, 600));
    surface.SetPixelV(5, 5, kSnowWhite);
    snow.SetUp(surface, 900, 200, false, 100);
    EXPECT_EQ(snow.ActiveFlakes(), 600);
    EXPECT_EQ(snow.Buffers().Background(5, 5), kPictureColor);
    snow.SetUp(surface, 901, 200, false, 6);
    EXPECT_EQ(snow.ActiveFlakes(), 0);
    EXPECT_EQ(snow.Buffers().Width(), 900);

    // A scene whose buffers cannot be had is taken as empty, and runs no flake.
    CSnowScene huge(600, 50, random);
    huge.SetUp(surface, INT_MAX, INT_MAX, false, 6);
    EXPECT_TRUE(huge.Captured());
    EXPECT_EQ(huge.Buffers().Width(), 0);
    EXPECT_EQ(huge.ActiveFlakes(), 0);
}

// A scene with one side 0 and the other as long as an int allows, as a parent
// window of 0 x 2147483647 gives its preview: every flake of the array runs,
// on either kind of surface, and reaches the landing rules, without a sum at
// the scene's edges leaving the int (the sanitizers watch) and without a
// capture that walks the long side.
TEST(SnowSceneTest, ASceneWithNoPixelsButOneSideAsLongAsAnIntRunsEveryFlake) {
    struct Case {
        const char* name;
        int width, height;
    };
    const Case kCases[] = {{"0 x INT_MAX", 0, INT_MAX}, {"INT_MAX x 0", INT_MAX, 0}};
    for (const Case& c : kCases)
        for (const bool bitmap : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (bitmap ? ", on a bitmap" : ", on any surface"));
            CMemorySurface memory(0, 0);
            CBitmapSurface empty(nullptr, 0, 0, 0);
            CPortableRandom random(3);
            CSnowScene snow(150, 50, random);
            CManualTicks ticks(1000);
            int landed = 0;  // steps that got past the edges of the scene to the landing rules
            auto pass = [&] {
                if (bitmap)
                    snow.Step(empty, random);
                else
                    snow.Step(memory, random);
                for (int i = 0; i < snow.ActiveFlakes(); ++i) {
                    const CFlake& f = snow.Flakes()[i];
                    landed += f.m_drawnX != kNothingDrawn || f.m_bRespawn != 0;
                }
            };
            if (bitmap)
                snow.SetUp(empty, c.width, c.height, true, 6);
            else
                snow.SetUp(memory, c.width, c.height, true, 6);
            ASSERT_EQ(snow.ActiveFlakes(), 150);
            pass();
            for (int frame = 0; frame < 200; ++frame) {
                ticks.m_dwNow += 100;
                snow.Advance(ticks, random);
                pass();
            }
            EXPECT_GT(landed, 1000);
        }
}

}  // namespace
