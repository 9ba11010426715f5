#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "snow/Sine.h"

namespace {

std::uint64_t Bits(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// The wobble's sine moves flakes by whole pixels on its last bit, so it has to
// be the runtime's sin exactly, at the edges of every path and across the
// range that flake positions give.
TEST(Sine, IsTheRuntimesSinBitForBit) {
    const double kInf = std::numeric_limits<double>::infinity();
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

}  // namespace
