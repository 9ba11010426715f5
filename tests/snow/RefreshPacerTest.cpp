#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "SnowTestSupport.h"
#include "snow/RefreshPacer.h"

namespace {

TEST(RefreshPacerTest, PresentsAtMostOncePerRefreshPeriod) {
    struct Case {
        const char* name;
        int rate;
        std::uint32_t start;
        std::uint32_t gap;  // between ticks, ms
        int ticks;
        int presents;
    };
    const Case kCases[] = {
        // The first tick, then one at each of the 60 periods a second begins.
        {"60 Hz, ticks every 10 ms for a second", 60, 1000, 10, 101, 61},
        {"rate unknown (0): 60 Hz", 0, 1000, 10, 101, 61},
        {"rate unknown (1): 60 Hz", 1, 1000, 10, 101, 61},
        {"50 Hz: every other tick", 50, 1000, 10, 101, 51},
        {"144 Hz: every tick", 144, 1000, 10, 101, 101},
        {"60 Hz, ticks slower than the display", 60, 1000, 25, 41, 41},
        {"60 Hz across the counter's wrap", 60, 0xFFFFFE00u, 10, 101, 61},
        {"ticks within one millisecond", 60, 1000, 0, 10, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CRefreshPacer pacer;
        pacer.SetRate(c.rate);
        int presents = 0;
        for (int i = 0; i < c.ticks; ++i)
            presents += pacer.TakePresent(c.start + static_cast<std::uint32_t>(i) * c.gap);
        EXPECT_EQ(presents, c.presents);
    }
}

// Ticks at uneven gaps, now and then a long pause, across the counter's wrap.
// Invariants: no refresh period has two presents, so no second of ticks has
// more than rate + 1; and a tick a whole period or more after the last present
// presents. The pattern of presents is pinned by its hash, from a run that
// met both.
TEST(RefreshPacerTest, UnevenTicksPresentOncePerPeriod) {
    struct Case {
        int rate;
        int presents;
        std::uint64_t pattern;  // hash of the indices of the ticks that present
    };
    const Case kCases[] = {{60, 15706, 0x175a2670add38b32ull},
                           {75, 16425, 0x48228d37f37737aull},
                           {59, 15677, 0xb97f60ce5095e673ull},
                           {165, 18244, 0xeb79b0ca934781eeull}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz");
        CRefreshPacer pacer;
        pacer.SetRate(c.rate);
        std::mt19937 generator(static_cast<unsigned>(c.rate));
        std::uniform_int_distribution<int> gap(0, 40);
        const std::uint32_t start = 0xFFFF0000u;  // wraps after about a minute
        // The least gap in whole milliseconds that always spans a period.
        const std::int64_t wholePeriod = (1000 + c.rate - 1) / c.rate;
        std::int64_t elapsed = 0;
        std::vector<std::int64_t> presentedAt;
        CHash pattern;
        for (int i = 0; i < 20000; ++i) {
            if (i > 0) elapsed += i % 5000 == 4999 ? 3000 : gap(generator);
            const std::uint32_t now = start + static_cast<std::uint32_t>(elapsed);
            const bool due = pacer.PresentDue(now);
            const bool presented = pacer.TakePresent(now);
            ASSERT_EQ(due, presented) << "tick " << i;
            if (i == 0 || (!presentedAt.empty() && elapsed - presentedAt.back() >= wholePeriod)) {
                ASSERT_TRUE(presented) << "tick " << i << " at " << elapsed << " ms";
            }
            if (!presented) continue;
            presentedAt.push_back(elapsed);
            pattern.Add(i);
            // The presents of the last second, this one included.
            const auto inSecond =
                presentedAt.end() - std::lower_bound(presentedAt.begin(), presentedAt.end(), elapsed - 999);
            ASSERT_LE(inSecond, c.rate + 1) << "tick " << i << " at " << elapsed << " ms";
        }
        EXPECT_EQ(static_cast<int>(presentedAt.size()), c.presents);
        EXPECT_EQ(pattern.Value(), c.pattern) << std::hex << "0x" << pattern.Value();
    }
}

// The rate is one a display can have: the platform's 0 and 1 mean the
// default, anything else beyond what displays run at is taken as the nearer
// end.
TEST(RefreshPacerTest, TheRateIsBoundedToWhatADisplayCanHave) {
    struct Case {
        int hz;
        int rate;
    };
    const Case kCases[] = {{60, 60}, {144, 144},    {20, 20},     {19, 20},     {2, 20},    {1, 60},        {0, 60},
                           {-1, 20}, {INT_MIN, 20}, {1000, 1000}, {1001, 1000}, {540, 540}, {INT_MAX, 1000}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.hz);
        CRefreshPacer pacer;
        pacer.SetRate(c.hz);
        EXPECT_EQ(pacer.Rate(), c.rate);
    }
}

// Absurd rates and ticks as far apart as the counter allows, for as long as
// it takes a sum of them to pass 2^63: every tick lies in a later period, so
// every tick presents, and nothing overflows (the sanitizers watch).
TEST(RefreshPacerTest, AbsurdRatesAndGapsPresentEveryTickWithoutOverflow) {
    for (const int rate : {INT_MAX, 1000}) {
        SCOPED_TRACE(rate);
        CRefreshPacer pacer;
        pacer.SetRate(rate);
        std::uint32_t now = 0;
        int missed = 0;
        // 2^31 - 1 ms times 1000 a tick passes 2^63 after about 4.3 million.
        for (int i = 0; i < 5000000; ++i) {
            missed += !pacer.TakePresent(now);
            now += 0x7FFFFFFFu;
        }
        EXPECT_EQ(missed, 0);
    }
}

// A clock that goes back presents nothing until time has passed again.
TEST(RefreshPacerTest, TimeGoingBackPresentsNothing) {
    CRefreshPacer pacer;
    EXPECT_TRUE(pacer.TakePresent(1000));
    EXPECT_TRUE(pacer.TakePresent(1020));
    EXPECT_FALSE(pacer.TakePresent(1015));
    EXPECT_FALSE(pacer.TakePresent(1016));
    EXPECT_TRUE(pacer.TakePresent(1030));  // 35 ms of the pacer's time since the first tick
}

}  // namespace
