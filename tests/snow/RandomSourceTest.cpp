#include <algorithm>

#include <gtest/gtest.h>

#include "snow/RandomSource.h"

namespace {

TEST(PortableRandomTest, DrawsCoverExactlyTheRange) {
    CPortableRandom random(7);
    int lowest = kRandomMax, highest = 0;
    for (int i = 0; i < 1000000; ++i) {
        const int n = random.Next();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, kRandomMax);
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, kRandomMax);
}

TEST(PortableRandomTest, ASeedGivesItsOwnSequence) {
    CPortableRandom a(42), b(42), c(43);
    int differ = 0;
    for (int i = 0; i < 100; ++i) {
        const int n = a.Next();
        EXPECT_EQ(n, b.Next());
        differ += n != c.Next();
    }
    EXPECT_GT(differ, 90);
}

TEST(RandomFractionTest, EndsAreReachable) {
    struct CFixed final : CRandomSource {
        explicit CFixed(int n) : m_n(n) {}
        int Next() override { return m_n; }
        int m_n;
    };
    CFixed zero(0), top(kRandomMax), middle(16383);
    EXPECT_EQ(RandomFraction(zero), 0.0);
    EXPECT_EQ(RandomFraction(top), 1.0);
    EXPECT_DOUBLE_EQ(RandomFraction(middle), 16383.0 / 32767.0);
}

}  // namespace
