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

// A few multiplications and additions in place of the sine. Why they stay
// within the bound, with u = 2^-53, every operation rounding to nearest (off
// by at most u times its result, or 2^-1074 below 2^-1022) and |a| <= 8:
// - Reduction. k is the integer nearest to a/pi (within 0.5 + 2^-50 of it),
//   so |k| <= 3 and |a - k pi| <= pi/2 + 2^-48. kPiHigh has 33 significant
//   bits, so k * kPiHigh is exact, and so is a - k * kPiHigh: both are
//   multiples of 2^-52 (|a| >= 1 wherever k != 0) and the difference is below
//   2. Then r = fl(that - k * kPiLow) is off a - k pi by at most u (u/2 where
//   |r| < 1) plus below 10^-25 for kPiLow and its product, so sin r is off
//   sin(a - k pi) by at most 0.541u (|cos r| <= cos 1 where |r| >= 1).
// - Truncation. The Taylor series of sin r to r^21, alternating with falling
//   terms: off by at most |r|^23 / 23! <= 0.012u.
// - Coefficients. The +-1/n! rounded to double: sum |error| |r|^n <= 0.334u.
// - Evaluation. z = r^2, the Horner sum q of the series after r, then
//   r + (r z) q. q's own roundings add up to at most 0.189u, z's reach q as
//   0.024u; the tail (r z) q, at most 0.571 in size, gets 3u of relative error
//   from z, r z and the product, and |r z| <= 3.876 times q's 0.213u; the
//   final sum, at most 1, adds u/2. In all at most 3.04u.
// So the estimate is within 3.93u of sin a. Sine(a) is within 1 ulp of sin a,
// at most u: fsin is within 1 ulp of its 64-bit result on the argument reduced
// with a 66-bit pi, as the processors' makers document, so within u/2 + 2^-62
// once rounded to double; glibc documents 1 ulp for its sin. Hence
// |SineEstimate(a) - Sine(a)| <= 4.93u < 5u, and kSineEstimateError = 8u
// leaves room for the rounding of s -/+ 8u in WobbledFromEstimate (at most u),
// which keeps both ends on their side of Sine(a).
// tests/snow/SineTest.cpp checks the parts against a 113-bit sine.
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
