#include <queue>

#include <gtest/gtest.h>

#include "SnowTestSupport.h"
#include "snow/BitmapSurface.h"
#include "snow/SnowScene.h"

namespace {

// A scene of 800 x 8 pixels: wide enough to snow over its picture.
constexpr int kWidth = 800, kHeight = 8;
// The column that a flake at x = 0 maps to, where no wobble moves it (sin 0 is 0).
constexpr int kColumn = kWidth / 2;

// A flake placed so that its step maps it to row py of column kColumn.
CFlake FlakeHeadingFor(int shape, int py) {
    CFlake flake = MakeFlake(shape);
    flake.m_x = 0.0;
    flake.m_y = py * 2.0 / kHeight - 1;
    return flake;
}

// A scene of `capacity` flakes set up on the picture with "Star Number" starNumber.
struct SceneOnPicture {
    SceneOnPicture(int capacity, int starNumber) : random(1), snow(capacity, 50, random) {
        snow.SetUp(surface, kWidth, kHeight, false, starNumber);
    }
    CMemorySurface surface{kWidth, kHeight, kPictureColor};
    CPortableRandom random;
    CSnowScene snow;
};

TEST(SnowSceneStepTest, ASettleIsSnowForTheNextFlakeOfThePass) {
    CMemorySurface surface(kWidth, kHeight, kPictureColor);
    surface.FillRect(0, 5, kWidth, 6, kSnowWhite);
    CPortableRandom made(1);
    CSnowScene snow(2, 50, made);
    snow.SetUp(surface, kWidth, kHeight, false, 100);
    ASSERT_EQ(snow.ActiveFlakes(), 2);
    snow.Flakes()[0] = FlakeHeadingFor(FlakeShape::Dot, 4);
    snow.Flakes()[1] = FlakeHeadingFor(FlakeShape::Dot, 3);
    CScriptedRandom random;
    snow.Step(surface, random);
    EXPECT_EQ(snow.Flakes()[0].m_bRespawn, 1);  // on the white row
    EXPECT_EQ(snow.Flakes()[1].m_bRespawn, 1);  // on the first one
    EXPECT_EQ(snow.Buffers().Background(kColumn, 4), kSnowWhite);
    EXPECT_EQ(snow.Buffers().Background(kColumn, 3), kSnowWhite);
}

TEST(SnowSceneStepTest, AMovingFlakeIsNotSnowForTheNextFlakeOfThePass) {
    SceneOnPicture t(2, 100);
    ASSERT_EQ(t.snow.ActiveFlakes(), 2);
    CFlake* flakes = t.snow.Flakes();
    flakes[0] = FlakeHeadingFor(FlakeShape::Dot, 4);
    flakes[1] = FlakeHeadingFor(FlakeShape::Dot, 3);
    CScriptedRandom random;
    t.snow.Step(t.surface, random);
    EXPECT_EQ(flakes[0].m_bRespawn, 0);
    EXPECT_EQ(flakes[1].m_bRespawn, 0);  // the white below it belongs to a moving flake
    EXPECT_EQ(flakes[1].m_drawnY, 3);
    EXPECT_EQ(t.surface.GetPixel(kColumn, 4), kSnowWhite);
    EXPECT_EQ(t.snow.Buffers().Occupancy(kColumn, 4), 1);
    EXPECT_EQ(t.snow.Buffers().Background(kColumn, 4), kPictureColor);
}

TEST(SnowSceneStepTest, OnlyTheActiveFlakesAreAdvancedAndStepped) {
    // "Star Number" 0 makes 195 of an 800 x 8 scene's flakes active: the last
    // five of 200 are not.
    SceneOnPicture t(200, 0);
    ASSERT_EQ(t.snow.ActiveFlakes(), 195);
    CFlake* flakes = t.snow.Flakes();
    for (int i = 0; i < 200; ++i) {
        flakes[i] = FlakeHeadingFor(FlakeShape::Dot, 5);
        flakes[i].m_x = 100.0;    // far right of the scene: its step draws nothing
        flakes[i].m_vx = -0.001;  // drifting back towards the scene: not gone for good
        flakes[i].m_dwLastTick = 40;
    }
    flakes[0] = FlakeHeadingFor(FlakeShape::Dot, 4);
    const CFlake last = flakes[199];
    CScriptedRandom random;
    CManualTicks ticks(100);
    t.snow.Advance(ticks, random);
    t.snow.Step(t.surface, random);
    EXPECT_EQ(flakes[0].m_drawnX, kColumn);
    EXPECT_EQ(flakes[194].m_dwLastTick, 100u);
    EXPECT_NE(flakes[194].m_x, last.m_x);
    for (int i = 195; i < 200; ++i) {
        EXPECT_EQ(flakes[i].m_dwLastTick, 40u) << i;
        EXPECT_EQ(flakes[i].m_x, last.m_x) << i;
        EXPECT_EQ(flakes[i].m_px, last.m_px) << i;
    }
}

// The occupancy each cell should have: one per active flake whose drawn
// footprint covers it.
std::vector<int> ExpectedOccupancy(const std::vector<CFlake>& flakes, int width, int height) {
    std::vector<int> cells(static_cast<std::size_t>(width) * height, 0);
    for (const CFlake& f : flakes) {
        if (f.m_bRespawn != 0 || (f.m_drawnX == kNothingDrawn && f.m_drawnY == kNothingDrawn)) continue;
        const FlakeFootprint footprint = CanonicalFootprint(f.m_nShape);
        for (int i = 0; i < footprint.count; ++i) {
            const int x = f.m_drawnX + footprint.cells[i].dx, y = f.m_drawnY + footprint.cells[i].dy;
            if (x >= 0 && x < width && y >= 0 && y < height) ++cells[static_cast<std::size_t>(y) * width + x];
        }
    }
    return cells;
}

// A window's scene over a picture with a white rectangle; snow falls on it
// for a few thousand frames.
class SnowfallScenarioTest : public testing::Test {
protected:
    // Wide enough to keep its picture.
    static constexpr int kWidth = 800, kHeight = 150;
    static constexpr int kLeft = 240, kRight = 559, kTop = 90, kBottom = 109;  // the rectangle, inclusive
    static constexpr int kFlakes = 1200, kPasses = 4000;

    SnowfallScenarioTest() : surface(kWidth, kHeight, kPictureColor), random(20261222), snow(kFlakes, 50, random) {
        for (int y = kTop; y <= kBottom; ++y)
            for (int x = kLeft; x <= kRight; ++x) surface.SetPixelV(x, y, kSnowWhite);
    }

    static bool InRectangle(int x, int y) { return x >= kLeft && x <= kRight && y >= kTop && y <= kBottom; }

    // Snow that settled on the picture: white in the background outside the rectangle.
    bool Settled(int x, int y) const { return !InRectangle(x, y) && snow.Buffers().Background(x, y) == kSnowWhite; }

    void CheckOccupancy(int pass) {
        const std::vector<CFlake> flakes(snow.Flakes(), snow.Flakes() + snow.ActiveFlakes());
        const std::vector<int> expected = ExpectedOccupancy(flakes, kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int cell = snow.Buffers().Occupancy(x, y);
                if (cell < 0 || cell != expected[static_cast<std::size_t>(y) * kWidth + x]) {
                    FAIL() << "pass " << pass << ": cell (" << x << ", " << y << ") holds " << cell << ", "
                           << expected[static_cast<std::size_t>(y) * kWidth + x] << " flakes cover it";
                }
            }
    }

    CMemorySurface surface;
    CPortableRandom random;
    CSnowScene snow;
    CManualTicks ticks{5000};
};

TEST_F(SnowfallScenarioTest, SnowSettlesOnTheRectangleAndAlongTheBottomOnly) {
    // "Star Number" 100 makes every flake of the array active.
    snow.SetUp(surface, kWidth, kHeight, false, 100);
    ASSERT_EQ(snow.ActiveFlakes(), kFlakes);
    snow.Step(surface, random);  // the first paint's pass
    CheckOccupancy(0);
    for (int pass = 1; pass <= kPasses && !HasFatalFailure(); ++pass) {
        ticks.m_dwNow += 25;
        snow.Advance(ticks, random);
        snow.Step(surface, random);
        CheckOccupancy(pass);
    }
    ASSERT_FALSE(HasFatalFailure());

    // A drift lies on the rectangle's top and one along the bottom edge.
    int onTop = 0, onBottom = 0;
    for (int x = kLeft; x <= kRight; ++x) onTop += Settled(x, kTop - 1);
    for (int x = 0; x < kWidth; ++x) onBottom += Settled(x, kHeight - 1);
    EXPECT_GE(onTop, (kRight - kLeft + 1) / 2);
    EXPECT_GE(onBottom, kWidth / 2);

    // Everywhere else the picture is as it was: each settled pixel lies above
    // the rectangle or below it, and hangs together with the rectangle or the
    // bottom row through settled snow.
    std::vector<char> reached(static_cast<std::size_t>(kWidth) * kHeight, 0);
    std::queue<std::pair<int, int>> frontier;
    auto reach = [&](int x, int y) {
        if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
        char& r = reached[static_cast<std::size_t>(y) * kWidth + x];
        if (r || !(Settled(x, y) || InRectangle(x, y))) return;
        r = 1;
        frontier.push({x, y});
    };
    for (int x = 0; x < kWidth; ++x) reach(x, kHeight - 1);
    reach(kLeft, kTop);
    while (!frontier.empty()) {
        const auto [x, y] = frontier.front();
        frontier.pop();
        reach(x - 1, y), reach(x + 1, y), reach(x, y - 1), reach(x, y + 1);
    }
    int settled = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!Settled(x, y)) continue;
            ++settled;
            EXPECT_TRUE(reached[static_cast<std::size_t>(y) * kWidth + x]) << "loose snow at " << x << ", " << y;
            const bool aboveRectangle = x >= kLeft && x <= kRight && y < kTop;
            EXPECT_TRUE(aboveRectangle || y > kBottom) << "snow beside the rectangle at " << x << ", " << y;
        }
    EXPECT_GT(settled, 0);

    // What the surface shows agrees with the scene: resting pixels show the
    // background, and white that is not in it belongs to a moving flake.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const PixelColor shown = surface.GetPixel(x, y);
            if (snow.Buffers().Occupancy(x, y) == 0) {
                EXPECT_EQ(shown, snow.Buffers().Background(x, y)) << x << ", " << y;
            }
        }
}

}  // namespace

namespace {

// Every field of a flake, for comparing two runs.
std::vector<double> FlakeFields(const CFlake& f) {
    return {f.m_x,
            f.m_y,
            f.m_prevX,
            f.m_prevY,
            static_cast<double>(f.m_px),
            static_cast<double>(f.m_py),
            static_cast<double>(f.m_drawnX),
            static_cast<double>(f.m_drawnY),
            static_cast<double>(f.m_bRespawn),
            static_cast<double>(f.m_nShape),
            static_cast<double>(f.m_dwLastTick),
            f.m_vx,
            f.m_vy};
}

// The same scene twice on two copies of one bitmap: once through the bitmap's
// inline calls, once through the virtual calls of CPixelSurface.
TEST(SnowSceneStepTest, OnABitmapAsThroughTheVirtualCalls) {
    struct Case {
        const char* name;
        int width, height, stride;
        int clipLeft, clipTop, clipRight, clipBottom;
    };
    const Case kCases[] = {
        {"whole bitmap", 800, 90, 800, 0, 0, 800, 90},
        {"padded rows, clipped inside the scene", 800, 90, 808, 10, 5, 780, 80},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A dark picture with a white band and a white bar to settle on.
        std::vector<std::uint32_t> bits(static_cast<std::size_t>(c.stride) * c.height, 0x00204080);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if ((y >= 50 && y < 54) || (x >= 30 && x < 34 && y >= 20))
                    bits[static_cast<std::size_t>(y) * c.stride + x] = 0x00FFFFFF;
        std::vector<std::uint32_t> otherBits = bits;
        CBitmapSurface fast(bits.data(), c.width, c.height, c.stride);
        CBitmapSurface other(otherBits.data(), c.width, c.height, c.stride);
        fast.SetClip(c.clipLeft, c.clipTop, c.clipRight, c.clipBottom);
        other.SetClip(c.clipLeft, c.clipTop, c.clipRight, c.clipBottom);
        CPixelSurface& virtualPath = other;

        CPortableRandom fastRandom(7), virtualRandom(7);
        CSnowScene fastSnow(150, 50, fastRandom), virtualSnow(150, 50, virtualRandom);
        // "Star Number" 100 makes every flake of the arrays active.
        fastSnow.SetUp(fast, c.width, c.height, false, 100);
        virtualSnow.SetUp(virtualPath, c.width, c.height, false, 100);
        ASSERT_EQ(fastSnow.ActiveFlakes(), 150);
        ASSERT_EQ(virtualSnow.ActiveFlakes(), 150);
        CManualTicks fastTicks(1000), virtualTicks(1000);
        for (int pass = 0; pass < 1500; ++pass) {
            fastTicks.m_dwNow += 25;
            virtualTicks.m_dwNow += 25;
            fastSnow.Advance(fastTicks, fastRandom);
            virtualSnow.Advance(virtualTicks, virtualRandom);
            fastSnow.Step(fast, fastRandom);
            virtualSnow.Step(virtualPath, virtualRandom);
        }
        for (int i = 0; i < 150; ++i)
            EXPECT_EQ(FlakeFields(fastSnow.Flakes()[i]), FlakeFields(virtualSnow.Flakes()[i])) << "flake " << i;
        EXPECT_EQ(bits, otherBits);
        const CSceneBuffers& fastScene = fastSnow.Buffers();
        const CSceneBuffers& virtualScene = virtualSnow.Buffers();
        int settled = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                ASSERT_EQ(fastScene.Background(x, y), virtualScene.Background(x, y)) << x << ", " << y;
                ASSERT_EQ(fastScene.Occupancy(x, y), virtualScene.Occupancy(x, y)) << x << ", " << y;
                settled += fastScene.Background(x, y) == kSnowWhite && y < 50 && !(x >= 30 && x < 34 && y >= 20);
            }
        EXPECT_GT(settled, 0);  // the run did reach the landing rules
    }
}

}  // namespace
