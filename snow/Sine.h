#pragma once

#include <cmath>

// std::sin(a), bit for bit, without the library call where that is known to
// be safe. The 32-bit MinGW runtime's sin is the x87 fsin instruction behind
// checks for NaN, infinity and arguments beyond fsin's range (2^63), rounded
// to double; for the arguments fsin takes directly the same instruction,
// inline, gives the same bits. Everywhere else this is std::sin.
inline double Sine(double a) {
#if defined(__MINGW32__) && defined(__i386__)
    // Two comparisons rather than fabs, which the 32-bit build takes through
    // the x87 unit and memory; false for NaN all the same.
    if (a < 0x1p63 && a > -0x1p63) {
        long double result;
        asm("fsin" : "=t"(result) : "0"(static_cast<long double>(a)));
        return static_cast<double>(result);
    }
#endif
    return std::sin(a);
}

// SineEstimate(a) lies within kSineEstimateError of Sine(a) wherever |a| is at
// most kSineEstimateRange: the arguments that flakes on and around the scene
// give (|x| about 1 or less, y from -3.6 to 1.1).
constexpr double kSineEstimateRange = 8.0;
constexpr double kSineEstimateError = 0x1p-50;

// A few multiplications and additions in place of the sine: a reduction by
// a two-part pi and the Taylor series to r^21. With every operation rounding
// to nearest, |SineEstimate(a) - Sine(a)| <= 4.93 * 2^-53 wherever |a| <= 8,
// which leaves kSineEstimateError = 2^-50 room for the rounding of s -/+ that
// error in WobbledFromEstimate, so both ends stay on their side of Sine(a).
// The derivation is in docs/sine-bound.md; tests/snow/SineTest.cpp checks the
// parts against a 113-bit sine.
inline double SineEstimate(double a) {
    constexpr double kInversePi = 0x1.45f306dc9c883p-2;
    constexpr double kPiHigh = 0x1.921fb544p+1;  // pi to 33 bits
    constexpr double kPiLow = 0x1.0b4611a626331p-33;
    // Adding and taking away 1.5 * 2^52 rounds a quotient below 2^51 to an integer.
    constexpr double kToInteger = 0x1.8p52;
    const double k = (a * kInversePi + kToInteger) - kToInteger;
    const double r = (a - k * kPiHigh) - k * kPiLow;
    const double z = r * r;
    double q = 0x1.71b8ef6dcf572p-66;  // 1/21!
    q = q * z - 0x1.2f49b46814157p-57;
    q = q * z + 0x1.952c77030ad4ap-49;
    q = q * z - 0x1.ae7f3e733b81fp-41;
    q = q * z + 0x1.6124613a86d09p-33;
    q = q * z - 0x1.ae64567f544e4p-26;
    q = q * z + 0x1.71de3a556c734p-19;
    q = q * z - 0x1.a01a01a01a01ap-13;
    q = q * z + 0x1.1111111111111p-7;
    q = q * z - 0x1.5555555555555p-3;  // 1/3!
    const double s = r + r * z * q;
    // sin(r + k pi) = (-1)^k sin r
    return (static_cast<int>(k) & 1) != 0 ? -s : s;
}

// x moved sideways by a flake's wobble of sine s: the one sequence of roundings
// that every way to the wobble shares.
inline double AddWobble(double x, double s) { return x + s * 0.001; }

// AddWobble(x, Sine(y * x)) decided from the estimate alone: AddWobble rounds
// monotonically in s, and Sine lies between the estimate's two bounds, so
// where both bounds give the same position that is the exact one. False,
// leaving *pResult, where they differ (a few percent of positions, those near
// a rounding boundary) or |y * x| lies beyond the estimate's range. Equal
// bounds have equal bits too: a sum is 0 only when exact, and the two scaled
// sines lie over 10^-18 apart, so at most one bound can be 0 (of either sign).
inline bool WobbledFromEstimate(double x, double y, double* pResult) {
    const double a = y * x;
    // As |a| <= range, false for NaN, without fabs (see Sine).
    if (!(a <= kSineEstimateRange && a >= -kSineEstimateRange)) return false;
    const double s = SineEstimate(a);
    const double low = AddWobble(x, s - kSineEstimateError);
    const double high = AddWobble(x, s + kSineEstimateError);
    if (low != high) return false;
    *pResult = low;
    return true;
}

// A flake's horizontal position after its wobble: x + Sine(y * x) * 0.001, bit
// for bit, with the sine itself only where the estimate leaves it open.
inline double Wobbled(double x, double y) {
    double result;
    if (WobbledFromEstimate(x, y, &result)) return result;
    return AddWobble(x, Sine(y * x));
}
