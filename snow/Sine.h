#pragma once

#include <cmath>

// std::sin(a), bit for bit, without the library call where that is known to
// be safe. The 32-bit MinGW runtime's sin is the x87 fsin instruction behind
// checks for NaN, infinity and arguments beyond fsin's range (2^63), rounded
// to double; for the arguments fsin takes directly the same instruction,
// inline, gives the same bits. Everywhere else this is std::sin.
inline double Sine(double a) {
#if defined(__MINGW32__) && defined(__i386__)
    if (std::fabs(a) < 0x1p63) {
        long double result;
        asm("fsin" : "=t"(result) : "0"(static_cast<long double>(a)));
        return static_cast<double>(result);
    }
#endif
    return std::sin(a);
}
