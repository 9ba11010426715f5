#pragma once

#include <cstdint>

// The largest value a random source gives; every draw is uniform over 0..kRandomMax.
constexpr int kRandomMax = 32767;

// Where the simulation takes its random integers from.
class CRandomSource {
public:
    virtual ~CRandomSource() = default;
    virtual int Next() = 0;  // 0..kRandomMax
};

// One draw as a fraction in [0, 1]; both ends are reachable.
inline double RandomFraction(CRandomSource& random) { return random.Next() / static_cast<double>(kRandomMax); }

// A seeded generator of our own with exactly the 0..32767 range, so that a
// seed gives the same flakes on every platform (glibc's rand() has a wider range).
class CPortableRandom final : public CRandomSource {
public:
    explicit CPortableRandom(std::uint32_t seed) : m_nState(seed) {}

    int Next() override {
        m_nState = m_nState * 1103515245u + 12345u;
        return static_cast<int>((m_nState >> 16) & kRandomMax);
    }

private:
    std::uint32_t m_nState;  // advances by one linear congruential step per draw
};
