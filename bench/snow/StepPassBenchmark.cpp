// Time of one animation frame of the simulation (advance and stepping pass)
// on an in-memory surface, after the snow has been falling for a while.
#include <vector>

#include <benchmark/benchmark.h>

#include "snow/SnowPass.h"

namespace {

// Advances by a fixed 10 ms a frame, the platform's shortest timer period.
class CFrameTicks final : public CTickSource {
public:
    std::uint32_t GetTickCount() override { return m_dwNow; }
    std::uint32_t m_dwNow = 1000;
};

void BM_Frame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int flakes = static_cast<int>(state.range(2));

    // A dark picture with a white band to settle on.
    CMemorySurface surface(width, height, 0x00402010);
    CSceneBuffers scene;
    if (!scene.Create(width, height)) {
        state.SkipWithError("no memory for the scene");
        return;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const PixelColor c = (y > height * 2 / 3 && y < height * 2 / 3 + 20) ? kSnowWhite : 0x00402010;
            surface.SetPixelV(x, y, c);
            scene.SetBackground(x, y, c);
        }
    CPortableRandom random(1);
    CFrameTicks ticks;
    std::vector<CFlake> array;
    array.reserve(static_cast<std::size_t>(flakes));
    for (int i = 0; i < flakes; ++i) array.emplace_back(random, 50);

    auto frame = [&](std::uint32_t milliseconds) {
        ticks.m_dwNow += milliseconds;
        AdvanceFlakes(array.data(), flakes, ticks, random);
        StepFlakes(array.data(), flakes, surface, scene, random);
    };
    // 20 s of snowfall in coarse frames, so the flakes spread over the scene
    // and over every stage of their fall, as they are after a while.
    StepFlakes(array.data(), flakes, surface, scene, random);
    for (int i = 0; i < 200; ++i) frame(100);

    for (auto _ : state) frame(10);
    state.counters["flakes"] = flakes;
}

// The default count on 1024 x 768, and the capacity of a 1920 x 1080 screen.
BENCHMARK(BM_Frame)->Args({1024, 768, 2040})->Args({1920, 1080, 45705})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
