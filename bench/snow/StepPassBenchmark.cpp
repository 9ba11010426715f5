// Time of one animation frame of a window's scene (a tick of one step of its
// clock: advance and stepping pass) after the snow has been falling for a
// while, on an in-memory surface
// (through the virtual pixel calls) and on a bitmap (through its inline ones);
// and of capturing the background from a bitmap.
#include <vector>

#include <benchmark/benchmark.h>

#include "snow/BitmapSurface.h"
#include "snow/FlakeBudget.h"
#include "snow/SnowScene.h"

namespace {

// A dark picture with a white band to settle on.
PixelColor PictureAt(int y, int height) {
    return (y > height * 2 / 3 && y < height * 2 / 3 + 20) ? kSnowWhite : 0x00402010;
}

// The benchmark's picture as the bits of a width x height bitmap, rows top-down.
std::vector<std::uint32_t> PictureBits(int width, int height) {
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    CBitmapSurface surface(bits.data(), width, height, width);
    for (int y = 0; y < height; ++y) surface.FillRect(0, y, width, y + 1, PictureAt(y, height));
    return bits;
}

// The scene of a full-screen window of width x height at the "Star Number"
// of the benchmark's third argument, set up on `surface`, which holds the
// picture; one frame of it timed after 20 s of snowfall.
template <class TSurface>
void RunFrames(benchmark::State& state, TSurface& surface, int width, int height) {
    CPortableRandom random(1);
    CSnowScene snow(FlakeCapacity(width, height), 50, random);
    snow.SetUp(surface, width, height, false, static_cast<int>(state.range(2)));
    if (snow.Buffers().Width() != width) {
        state.SkipWithError("no memory for the scene");
        return;
    }
    // 20 s of snowfall in coarse advances of the flakes' own, so the flakes
    // spread over the scene and over every stage of their fall, as they are
    // after a while, in 200 passes rather than the 2000 steps of the scene's
    // clock.
    CManualTicks ticks(1000);
    snow.Step(surface, random);
    for (int i = 0; i < 200; ++i) {
        ticks.m_dwNow += 100;
        snow.Advance(ticks, random);
        snow.Step(surface, random);
    }
    // Then timer ticks 10 ms apart, one step of the scene's clock each, which
    // goes on from the same time.
    for (auto _ : state) {
        ticks.m_dwNow += 10;
        snow.Tick(ticks.m_dwNow, surface, random);
    }
    state.counters["flakes"] = snow.ActiveFlakes();
}

void BM_Frame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    CMemorySurface surface(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) surface.SetPixelV(x, y, PictureAt(y, height));
    RunFrames(state, surface, width, height);
}

void BM_FrameOnBitmap(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> bits = PictureBits(width, height);
    CBitmapSurface surface(bits.data(), width, height, width);
    RunFrames(state, surface, width, height);
}

// The same on a bitmap that records where it is written, as the saver's picture
// does, and the gathering of those places into rectangles after each frame.
void BM_FrameOnTrackedBitmap(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> bits = PictureBits(width, height);
    CBitmapSurface surface(bits.data(), width, height, width);
    CChangedCells changes;
    if (!changes.Create(width, height)) {
        state.SkipWithError("no memory for the record of changes");
        return;
    }
    surface.TrackChanges(&changes);
    RunFrames(state, surface, width, height);
}

void BM_CaptureFromBitmap(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0x00102040);
    const CBitmapSurface surface(bits.data(), width, height, width);
    CSceneBuffers scene;
    if (!scene.Create(width, height)) {
        state.SkipWithError("no memory for the scene");
        return;
    }
    for (auto _ : state) {
        CaptureBackground(scene, surface);
        benchmark::ClobberMemory();
    }
}

// The default "Star Number" on 1024 x 768, and the largest on 1920 x 1080
// and on 3840 x 2160, where every flake of the array is active.
BENCHMARK(BM_Frame)->Args({1024, 768, 6})->Args({1920, 1080, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOnBitmap)->Args({1024, 768, 6})->Args({1920, 1080, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOnTrackedBitmap)
    ->Args({1024, 768, 6})
    ->Args({1920, 1080, 100})
    ->Args({3840, 2160, 100})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureFromBitmap)->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
