#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "SnowTestSupport.h"
#include "snow/BitmapSurface.h"
#include "snow/SnowScene.h"

namespace {

// A screen-sized picture: a dark desktop with white windows of several sizes,
// a white taskbar and a patterned strip, so flakes settle, bounce and pile up
// on all three edges of white that the landing rules know. With `shrink` 2,
// its windows and taskbar at half the size on a screen half as large.
void PaintDesktop(std::vector<std::uint32_t>& bits, int width, int height, int shrink = 1, bool withChecks = true) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = 0x00102030u + static_cast<std::uint32_t>((x / 8 + y / 8) % 64);
            const int sx = x * shrink, sy = y * shrink;
            const bool window = (sx >= 200 && sx < 900 && sy >= 300 && sy < 700) ||
                                (sx >= 1100 && sx < 1700 && sy >= 150 && sy < 260) ||
                                (sx >= 1300 && sx < 1340 && sy >= 400 && sy < 1000);
            const bool taskbar = sy >= height * shrink - 40;
            const bool checks = withChecks && y >= 820 && y < 860 && ((x / 3 + y / 3) % 2 == 0);
            if (window || taskbar || checks) pixel = 0x00FFFFFF;
            bits[static_cast<std::size_t>(y) * width + x] = pixel;
        }
}

// What a run leaves, hashed: what the picture shows, the background
// snapshot, the occupancy grid, every field of every flake and how many draws
// the run made; with how many pixels hold settled snow on white and how many
// a moving flake covers.
struct SceneOutcome {
    std::uint64_t hash;
    int settled, covered;
};

SceneOutcome HashOfScene(const std::vector<std::uint32_t>& bits, const CSnowScene& snow, CRandomSource& random) {
    CHash hash;
    hash.Add(bits.data(), bits.size() * sizeof bits[0]);
    const CSceneBuffers& scene = snow.Buffers();
    int settled = 0, covered = 0;
    for (int y = 0; y < scene.Height(); ++y)
        for (int x = 0; x < scene.Width(); ++x) {
            const PixelColor background = scene.Background(x, y);
            const std::int32_t occupancy = scene.Occupancy(x, y);
            hash.Add(background);
            hash.Add(occupancy);
            settled += background == kSnowWhite && bits[static_cast<std::size_t>(y) * scene.Width() + x] == kSnowWhite;
            covered += occupancy > 0;
        }
    for (int i = 0; i < snow.Capacity(); ++i) {
        const CFlake& f = snow.Flakes()[i];
        hash.Add(f.m_x), hash.Add(f.m_y), hash.Add(f.m_prevX), hash.Add(f.m_prevY);
        hash.Add(f.m_px), hash.Add(f.m_py), hash.Add(f.m_drawnX), hash.Add(f.m_drawnY);
        hash.Add(f.m_bRespawn), hash.Add(f.m_nShape), hash.Add(f.m_dwLastTick);
        hash.Add(f.m_vx), hash.Add(f.m_vy);
    }
    hash.Add(random.Next());
    return {hash.Value(), settled, covered};
}

// A window's scene over a full 1080p screen, set up and run for a few hundred
// frames under fixed draws, each advancing the flakes by the time of an
// irregular schedule: the arithmetic of the flakes' motion at any time, which
// the scene's clock gives in steps of 10 ms. The hash covers everything the
// run leaves; any change to the simulation's arithmetic, order or rules
// changes it.
TEST(SceneHashTest, AFixedSnowfallEndsInTheSameSceneBitForBit) {
    constexpr int kWidth = 1920, kHeight = 1080;
    constexpr int kFlakes = 45705, kFrames = 400;
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(kWidth) * kHeight);
    PaintDesktop(bits, kWidth, kHeight);
    CBitmapSurface surface(bits.data(), kWidth, kHeight, kWidth);
    CPortableRandom random(19770425);
    CSnowScene snow(kFlakes, 50, random);
    // "Star Number" 100 makes every flake of the array active.
    snow.SetUp(surface, kWidth, kHeight, false, 100);
    ASSERT_EQ(snow.ActiveFlakes(), kFlakes);

    // Mostly 10 ms, now and then a long gap.
    const std::uint32_t kGaps[] = {10, 10, 10, 11, 10, 25, 10, 10, 100, 10, 16, 250};
    CManualTicks ticks(123456);
    snow.Step(surface, random);  // the first paint's pass
    for (int frame = 0; frame < kFrames; ++frame) {
        // The first frames are long, so the flakes reach the scene within the run.
        ticks.m_dwNow += frame < 150 ? 120 : kGaps[frame % (sizeof kGaps / sizeof kGaps[0])];
        snow.Advance(ticks, random);
        snow.Step(surface, random);
    }
    const SceneOutcome outcome = HashOfScene(bits, snow, random);

    // The run reached the parts of the simulation the hash is meant to pin.
    EXPECT_GT(outcome.covered, 10000);
    EXPECT_GT(outcome.settled, 0);

    // The 32-bit build takes its sine from the x87 unit, the native one from
    // its own library; the last bits differ now and then, and so do the runs.
#if defined(__MINGW32__) && defined(__i386__)
    constexpr std::uint64_t kExpected = 0xDCA5E347B80BCA72ull;
#else
    constexpr std::uint64_t kExpected = 0xDBF305CEC28ED370ull;
#endif
    EXPECT_EQ(outcome.hash, kExpected) << std::hex << "0x" << outcome.hash;
}

// The scene a window's timer makes at every pace: ticks every 10 ms, at the
// 64 a second of Windows' default timer resolution (15.625 ms, in whole
// milliseconds 15 or 16), and at random gaps of 9 to 17 ms, each run by the
// scene's clock until 8 s of the scene's time have passed, end in the same
// scene, bit for bit: the one that the flakes' own advance gave with ticks
// every 10 ms before the clock existed, pinned here.
TEST(SceneHashTest, TicksAtAnyPaceGiveTheSameSceneAtTheSameSceneTime) {
    constexpr int kWidth = 960, kHeight = 540, kFlakes = 6000, kSteps = 800;
    constexpr std::uint32_t kStart = 0x12345678;
    // The first tick runs the first step, at the scene's time kStart.
    constexpr std::uint32_t kEnd = kStart + (kSteps - 1) * 10;
    std::mt19937 generator(2027);
    std::uniform_int_distribution<std::uint32_t> irregular(9, 17);
    struct Pace {
        const char* name;
        std::function<std::uint32_t(int)> tickTime;  // of tick i, from kStart on
    };
    const Pace kPaces[] = {
        {"10 ms", [](int i) { return kStart + static_cast<std::uint32_t>(i) * 10; }},
        {"15.625 ms", [](int i) { return kStart + static_cast<std::uint32_t>(i * 15625LL / 1000); }},
        {"9 to 17 ms at random",
         [&, last = kStart](int i) mutable { return last = i == 0 ? kStart : last + irregular(generator); }},
    };
#if defined(__MINGW32__) && defined(__i386__)
    constexpr std::uint64_t kExpected = 0x4706f4c2db2c5227ull;
#else
    constexpr std::uint64_t kExpected = 0x1d856af1aad1112full;
#endif
    for (const Pace& pace : kPaces) {
        SCOPED_TRACE(pace.name);
        std::vector<std::uint32_t> bits(static_cast<std::size_t>(kWidth) * kHeight);
        PaintDesktop(bits, kWidth, kHeight, 2, false);
        CBitmapSurface surface(bits.data(), kWidth, kHeight, kWidth);
        CPortableRandom random(20270104);
        CSnowScene snow(kFlakes, 400, random);
        snow.SetUp(surface, kWidth, kHeight, false, 100);
        ASSERT_EQ(snow.ActiveFlakes(), kFlakes);
        snow.Step(surface, random);  // the first paint's pass
        int steps = 0, ticks = 0;
        for (std::uint32_t now = pace.tickTime(0); now - kStart < kEnd - kStart; now = pace.tickTime(++ticks))
            steps += snow.Tick(now, surface, random);
        // The last tick at the end's time, whatever the pace.
        steps += snow.Tick(kEnd, surface, random);
        EXPECT_EQ(steps, kSteps);
        EXPECT_EQ(snow.Clock().Time(), kEnd);
        const SceneOutcome outcome = HashOfScene(bits, snow, random);
        EXPECT_GT(outcome.covered, 1000);
        EXPECT_EQ(outcome.hash, kExpected) << std::hex << "0x" << outcome.hash;
    }
}

}  // namespace
