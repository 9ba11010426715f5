#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "snow/Sine.h"

namespace {

constexpr double kU = 0x1p-53;  // the unit of rounding of a double
constexpr double kInf = std::numeric_limits<double>::infinity();
const __float128 kPi = 4 * atanq(1);

std::uint64_t Bits(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// The wobble's sine moves flakes by whole pixels on its last bit, so it has to
// be the runtime's sin exactly, at the edges of every path and across the
// range that flake positions give.
TEST(SineTest, IsTheRuntimesSinBitForBit) {
    const double kEdges[] = {
        0.0,
        -0.0,
        1e-300,
        -4.9e-324,
        1e-8,
        0.5,
        -1.0,
        3.141592653589793,
        1.5707963267948966,
        4.0,
        1e5,
        -1e15,
        1e18,
        std::nextafter(0x1p63, 0.0),
        -std::nextafter(0x1p63, 0.0),
        0x1p63,
        -0x1p63,
        1e19,
        1e300,
        -1e300,
        kInf,
        -kInf,
        std::numeric_limits<double>::max(),
    };
    for (const double a : kEdges) EXPECT_EQ(Bits(Sine(a)), Bits(std::sin(a))) << a;
    EXPECT_TRUE(std::isnan(Sine(std::numeric_limits<double>::quiet_NaN())));

    // Products of flake coordinates: x about -1 to 1, y about -3.6 to 1.1.
    int differing = 0;
    for (int i = -400000; i <= 400000; ++i) {
        const double a = i * 1.0000001e-5;
        differing += Bits(Sine(a)) != Bits(std::sin(a));
    }
    EXPECT_EQ(differing, 0);
}

// The estimate's arguments where its bound is tightest or its paths meet: next
// to the multiples of pi/2 (the sine's zeros and peaks, and the reduction's
// changes of k at odd multiples), at the ends of the range, and at zero.
std::vector<double> EdgeArguments() {
    std::vector<double> arguments = {0.0, -0.0, 4.9e-324, -1e-300, 1e-160, 1e-8, -0.25};
    for (int m = -5; m <= 5; ++m) {
        const double centre = static_cast<double>(m * kPi / 2);
        double below = centre, above = centre;
        for (int step = 0; step < 2000; ++step) {
            arguments.push_back(below);
            arguments.push_back(above);
            below = std::nextafter(below, -kSineEstimateRange);
            above = std::nextafter(above, kSineEstimateRange);
        }
    }
    for (const double end : {kSineEstimateRange, -kSineEstimateRange}) {
        double a = end;
        for (int step = 0; step < 1000; ++step, a = std::nextafter(a, 0.0)) arguments.push_back(a);
    }
    return arguments;
}

// Deviation in units of kU, the larger the worse, and where it is largest.
struct CWorst {
    void Note(double deviation, double a) {
        if (deviation / kU > value) value = deviation / kU, at = a;
    }
    double value = 0, at = 0;
};

// The bound WobbledFromEstimate relies on, in the parts its proof (docs/sine-bound.md)
// adds up: the estimate against the true sine (a 113-bit one), the runtime's
// sine against the true sine, and so the estimate against the runtime's sine.
TEST(SineEstimateTest, StaysWithinItsBoundOfTheTrueSineAndOfTheRuntimesSine) {
    std::vector<double> arguments = EdgeArguments();
    const std::size_t kSweep = 1000000;  // evenly over the range, on no grid of pi's
    for (std::size_t i = 0; i <= kSweep; ++i)
        arguments.push_back(-kSineEstimateRange + 2 * kSineEstimateRange * 0.9999999 * i / kSweep);

    CWorst estimate, runtime, between;
    for (const double a : arguments) {
        const __float128 exact = sinq(a);
        estimate.Note(std::fabs(static_cast<double>(SineEstimate(a) - exact)), a);
        runtime.Note(std::fabs(static_cast<double>(Sine(a) - exact)), a);
        between.Note(std::fabs(SineEstimate(a) - Sine(a)), a);
    }
    // A wider sweep against the runtime's sine alone, which costs less.
    std::mt19937_64 generator(8);
    std::uniform_real_distribution<double> anywhere(-kSineEstimateRange, kSineEstimateRange);
    for (int i = 0; i < 4000000; ++i) {
        const double a = anywhere(generator);
        between.Note(std::fabs(SineEstimate(a) - Sine(a)), a);
    }

    EXPECT_LE(estimate.value, 3.93) << "units of 2^-53, at " << estimate.at;
    EXPECT_LE(runtime.value, 1.0) << "units of 2^-53, at " << runtime.at;
    EXPECT_LE(between.value, 5.0) << "units of 2^-53, at " << between.at;
    // The bracket's bounds, rounded, stay on their side of the sine.
    EXPECT_LE((between.value + 1) * kU, kSineEstimateError);
}

std::uint64_t ExactWobbleBits(double x, double y) { return Bits(AddWobble(x, Sine(y * x))); }

// Flake positions as the simulation has them, and a few it reaches only by
// long pauses or odd speeds: beyond the estimate's range, infinite, NaN.
TEST(WobbledTest, IsTheExactWobbleBitForBitAtFlakePositions) {
    std::mt19937_64 generator(1977);
    std::uniform_real_distribution<double> column(-1.05, 1.05), row(-3.7, 1.2);
    int differing = 0;
    for (int i = 0; i < 2000000; ++i) {
        const double x = column(generator), y = row(generator);
        differing += Bits(Wobbled(x, y)) != ExactWobbleBits(x, y);
    }
    EXPECT_EQ(differing, 0);

    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Position {
        double x, y;
        bool estimated;  // whether the estimate may decide it
    };
    const Position kPositions[] = {
        {0.0, -2.0, true},
        {-0.0, 0.5, true},
        {-0.0, -0.5, true},
        {1e-300, 1.0, true},
        {1.0, 8.0, true},
        {-1.0, 8.0, true},
        {1.0, 8.000000000000002, false},
        {2.0, -20.0, false},
        {0.3, 1e10, false},
        {kInf, 0.5, false},
        {0.5, -kInf, false},
        {kNaN, 0.5, false},
        {0.5, kNaN, false},
        {1e300, 1e-300, true},
    };
    for (const Position& p : kPositions) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        double result = 0;
        const bool decided = WobbledFromEstimate(p.x, p.y, &result);
        if (!p.estimated) {
            EXPECT_FALSE(decided);
        }
        if (decided) {
            EXPECT_EQ(Bits(result), ExactWobbleBits(p.x, p.y));
        }
        const double wobbled = Wobbled(p.x, p.y);
        if (std::isnan(wobbled))
            EXPECT_TRUE(std::isnan(AddWobble(p.x, Sine(p.y * p.x))));
        else
            EXPECT_EQ(Bits(wobbled), ExactWobbleBits(p.x, p.y));
    }
}

// Positions made so that x + sine * 0.001 lies at a chosen small distance from
// the midpoint between two doubles, where the rounding of the sum turns: from
// a quarter of a unit in the last place down to 2^-12 of one, so that some
// lie beyond the estimate's bounds and some within them. Each is worked back
// from the sum it should give, through a 113-bit arcsine, to its y; since y
// is a double, the sum lands only near the distance asked for, and the y next
// to it give sums closer still.
TEST(WobbledTest, IsTheExactWobbleBitForBitNextToEveryRoundingBoundary) {
    std::mt19937_64 generator(425);
    std::uniform_real_distribution<double> column(-1.0, 1.0), row(-3.6, 1.1), unit(0.0, 1.0);
    int decided = 0, open = 0, differing = 0;
    for (int i = 0; i < 50000; ++i) {
        const double x = column(generator);
        if (std::fabs(x) < 0.25) continue;
        const double rounded = AddWobble(x, Sine(row(generator) * x));
        const double ulp = std::nextafter(rounded, kSineEstimateRange) - rounded;
        // The midpoint above or below the rounded sum, and a distance from it.
        const __float128 midpoint = static_cast<__float128>(rounded) + (unit(generator) < 0.5 ? 0.5 : -0.5) * ulp;
        const double distance = std::ldexp(ulp, -2 - static_cast<int>(unit(generator) * 11));
        const __float128 target = midpoint + (unit(generator) < 0.5 ? distance : -distance);
        const __float128 sine = (target - x) / static_cast<__float128>(0.001);
        if (fabsq(sine) > 1) continue;
        // Any of the sine's branches that stay within the range.
        const __float128 branches[] = {asinq(sine), kPi - asinq(sine), -kPi - asinq(sine), asinq(sine) - 2 * kPi};
        double y = static_cast<double>(branches[static_cast<int>(unit(generator) * 4)] / x);
        for (int step = 0; step < 8; ++step) y = std::nextafter(y, -kInf);
        for (int neighbour = 0; neighbour < 16; ++neighbour, y = std::nextafter(y, kInf)) {
            double result = 0;
            if (WobbledFromEstimate(x, y, &result)) {
                ++decided;
                differing += Bits(result) != ExactWobbleBits(x, y);
            } else {
                ++open;
            }
            differing += Bits(Wobbled(x, y)) != ExactWobbleBits(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    // Both sides of the estimate's bounds were reached.
    EXPECT_GT(decided, 50000);
    EXPECT_GT(open, 50000);
}

}  // namespace
