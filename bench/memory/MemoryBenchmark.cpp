// What the machine's memory gives one core: the latency of a load that waits
// for the one before it (a chase through a random cycle of cache lines), how
// much faster independent chases go side by side, and the bandwidth of
// streaming reads and writes. Each is run over buffers from cache-sized to
// far larger than the last-level cache; the figures set the step's own time
// per flake beside what the memory allows.
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/mman.h>

namespace {

constexpr std::size_t kLine = 64;
constexpr std::size_t kWordsPerLine = kLine / sizeof(std::size_t);

// A buffer of `bytes` in which every cache line's first word holds the index
// of the next line of one random cycle through all of them.
std::vector<std::size_t> RandomCycle(std::size_t bytes) {
    const std::size_t lines = bytes / kLine;
    std::vector<std::size_t> order(lines);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::mt19937_64 engine(12345);
    std::shuffle(order.begin() + 1, order.end(), engine);
    std::vector<std::size_t> words(lines * kWordsPerLine);
    for (std::size_t i = 0; i < lines; ++i) words[order[i] * kWordsPerLine] = order[(i + 1) % lines] * kWordsPerLine;
    return words;
}

// Loads a second, `chains` of them at once: each chain starts at another
// place of the cycle, and each load waits only for the one before it in its
// own chain. With one chain the time per load is the latency.
void Chase(benchmark::State& state, bool hugePages) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 10;
    const int chains = static_cast<int>(state.range(1));
    std::vector<std::size_t> cycle = RandomCycle(bytes);
    // The same cycle in memory mapped in 2 MiB pages where the system grants
    // them, so that the loads find their page in the TLB.
    std::size_t* huge = nullptr;
    if (hugePages) {
        void* p = mmap(nullptr, cycle.size() * sizeof(std::size_t), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                       -1, 0);
        if (p == MAP_FAILED) {
            state.SkipWithError("no memory");
            return;
        }
        madvise(p, cycle.size() * sizeof(std::size_t), MADV_HUGEPAGE);
        huge = static_cast<std::size_t*>(p);
        std::copy(cycle.begin(), cycle.end(), huge);
    }
    const std::size_t* words = huge ? huge : cycle.data();
    const std::size_t lines = bytes / kLine;
    std::size_t at[16];
    for (int c = 0; c < chains; ++c) {
        // Spread the starts along the cycle.
        std::size_t p = 0;
        for (std::size_t s = 0; s < lines / chains * c; ++s) p = words[p];
        at[c] = p;
    }
    constexpr int kSteps = 4096;
    for (auto _ : state) {
        for (int s = 0; s < kSteps; ++s)
            for (int c = 0; c < chains; ++c) at[c] = words[at[c]];
        benchmark::DoNotOptimize(at);
    }
    state.counters["ns_per_load"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSteps * chains,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (huge) munmap(huge, cycle.size() * sizeof(std::size_t));
}

void BM_Chase(benchmark::State& state) { Chase(state, false); }
void BM_ChaseHugePages(benchmark::State& state) { Chase(state, true); }

// Reads every word of the buffer in order and sums them.
void BM_StreamRead(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 10;
    std::vector<std::uint64_t> words(bytes / sizeof(std::uint64_t), 1);
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (std::uint64_t w : words) sum += w;
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

// Writes every word of the buffer in order.
void BM_StreamWrite(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 10;
    std::vector<std::uint64_t> words(bytes / sizeof(std::uint64_t), 1);
    std::uint64_t value = 0;
    for (auto _ : state) {
        ++value;
        for (std::uint64_t& w : words) w = value;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

// Sizes in KiB: within the first- and second-level caches, about the
// last-level cache, and well beyond it.
BENCHMARK(BM_Chase)
    ->ArgsProduct({{16, 256, 4096, 16384, 32768, 262144}, {1}})
    ->ArgsProduct({{262144}, {2, 4, 8, 16}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChaseHugePages)
    ->ArgsProduct({{4096, 16384, 32768, 262144}, {1}})
    ->ArgsProduct({{262144}, {4, 16}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamRead)->Arg(16384)->Arg(262144)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamWrite)->Arg(16384)->Arg(262144)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
