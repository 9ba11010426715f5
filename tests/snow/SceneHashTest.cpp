#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "SnowTestSupport.h"
#include "snow/BitmapSurface.h"
#include "snow/SnowScene.h"

namespace {

// A screen-sized picture: a dark desktop with white windows of several sizes,
// a white taskbar and a patterned strip, so flakes settle, bounce and pile up
// on all three edges of white that the landing rules know.
void PaintDesktop(std::vector<std::uint32_t>& bits, int width, int height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = 0x00102030u + static_cast<std::uint32_t>((x / 8 + y / 8) % 64);
            const bool window = (x >= 200 && x < 900 && y >= 300 && y < 700) ||
                                (x >= 1100 && x < 1700 && y >= 150 && y < 260) ||
                                (x >= 1300 && x < 1340 && y >= 400 && y < 1000);
            const bool taskbar = y >= height - 40;
            const bool checks = y >= 820 && y < 860 && ((x / 3 + y / 3) % 2 == 0);
            if (window || taskbar || checks) pixel = 0x00FFFFFF;
            bits[static_cast<std::size_t>(y) * width + x] = pixel;
        }
}

// A window's scene over a full 1080p screen, set up and run for a few hundred
// frames under fixed draws and ticks; the hash covers everything they leave:
// what the picture shows, the background snapshot, the occupancy grid and
// every field of every flake. Any change to the simulation's arithmetic,
// order or rules changes it.
TEST(SceneHash, AFixedSnowfallEndsInTheSameSceneBitForBit) {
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

    // Ticks as a loaded timer gives them: mostly 10 ms, now and then a long gap.
    const std::uint32_t kGaps[] = {10, 10, 10, 11, 10, 25, 10, 10, 100, 10, 16, 250};
    CManualTicks ticks(123456);
    snow.Step(surface, random);  // the first paint's pass
    for (int frame = 0; frame < kFrames; ++frame) {
        // The first frames are long, so the flakes reach the scene within the run.
        ticks.m_dwNow += frame < 150 ? 120 : kGaps[frame % (sizeof kGaps / sizeof kGaps[0])];
        snow.Advance(ticks, random);
        snow.Step(surface, random);
    }

    CHash hash;
    hash.Add(bits.data(), bits.size() * sizeof bits[0]);
    const CSceneBuffers& scene = snow.Buffers();
    int settled = 0, covered = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const PixelColor background = scene.Background(x, y);
            const std::int32_t occupancy = scene.Occupancy(x, y);
            hash.Add(background);
            hash.Add(occupancy);
            settled += background == kSnowWhite && bits[static_cast<std::size_t>(y) * kWidth + x] == kSnowWhite;
            covered += occupancy > 0;
        }
    for (int i = 0; i < snow.Capacity(); ++i) {
        const CFlake& f = snow.Flakes()[i];
        hash.Add(f.m_x), hash.Add(f.m_y), hash.Add(f.m_prevX), hash.Add(f.m_prevY);
        hash.Add(f.m_px), hash.Add(f.m_py), hash.Add(f.m_drawnX), hash.Add(f.m_drawnY);
        hash.Add(f.m_bRespawn), hash.Add(f.m_nShape), hash.Add(f.m_dwLastTick);
        hash.Add(f.m_vx), hash.Add(f.m_vy);
    }
    hash.Add(random.Next());  // how many draws the run made

    // The run reached the parts of the simulation the hash is meant to pin.
    EXPECT_GT(covered, 10000);
    EXPECT_GT(settled, 0);

    // The 32-bit build takes its sine from the x87 unit, the native one from
    // its own library; the last bits differ now and then, and so do the runs.
#if defined(__MINGW32__) && defined(__i386__)
    constexpr std::uint64_t kExpected = 0xDCA5E347B80BCA72ull;
#else
    constexpr std::uint64_t kExpected = 0xDBF305CEC28ED370ull;
#endif
    EXPECT_EQ(hash.Value(), kExpected) << std::hex << "0x" << hash.Value();
}

}  // namespace
