#include <climits>

#include <gtest/gtest.h>

#include "snow/FlakeBudget.h"

namespace {

struct BudgetCase {
    int width, height;
    int count0, count6, count50, count100;  // the rule for Star Number 0, 6, 50, 100
    int capacity;                           // for a screen of that size
};

const BudgetCase kBudgetCases[] = {
    {640, 480, 270, 1275, 8655, 17055, 17040},    {800, 600, 345, 1590, 10830, 21330, 21315},
    {1024, 768, 435, 2040, 13860, 27300, 27285},  {1280, 1024, 570, 2625, 17835, 35115, 35085},
    {1920, 1080, 750, 3435, 23235, 45735, 45705},
};

TEST(FlakeBudgetTest, CountAndCapacityForCommonScreens) {
    for (const BudgetCase& c : kBudgetCases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const int capacity = FlakeCapacity(c.width, c.height);
        EXPECT_EQ(c.capacity, capacity);
        EXPECT_EQ(c.count0, ActiveFlakeCount(c.width, c.height, 0, capacity));
        EXPECT_EQ(c.count6, ActiveFlakeCount(c.width, c.height, 6, capacity));
        EXPECT_EQ(c.count50, ActiveFlakeCount(c.width, c.height, 50, capacity));
        // The rule asks for more than the array holds; the count stops at the capacity.
        EXPECT_GT(c.count100, capacity);
        EXPECT_EQ(capacity, ActiveFlakeCount(c.width, c.height, 100, capacity));
        // Unclamped, the rule gives the table's figure.
        EXPECT_EQ(c.count100, ActiveFlakeCount(c.width, c.height, 100, INT_MAX));
    }
}

TEST(FlakeBudgetTest, OddSceneSumRoundsTheHalfDown) {
    // h = (801 + 600) / 2 = 700, c = 23: 15 * (23 + (8400 - 23) / 100).
    EXPECT_EQ(15 * (23 + 83), ActiveFlakeCount(801, 600, 6, INT_MAX));
    EXPECT_EQ(ActiveFlakeCount(800, 600, 6, INT_MAX), ActiveFlakeCount(801, 600, 6, INT_MAX));
}

TEST(FlakeBudgetTest, EveryStoredNumberGivesACountWithinTheArray) {
    const int capacity = FlakeCapacity(1920, 1080);
    struct StoredCase {
        int starNumber;
        int expected;
    };
    const StoredCase kStored[] = {
        // The floor term keeps a slightly negative number above 0.
        {-1, 15 * (50 + (-3000 - 50) / 100)}, {-100, 0}, {INT_MIN, 0}, {101, capacity}, {INT_MAX, capacity},
    };
    for (const StoredCase& c : kStored) {
        SCOPED_TRACE(c.starNumber);
        EXPECT_EQ(c.expected, ActiveFlakeCount(1920, 1080, c.starNumber, capacity));
    }
    // A small scene never comes near the capacity, even at the highest setting.
    EXPECT_LT(ActiveFlakeCount(152, 114, 100, capacity), capacity);
}

TEST(FlakeBudgetTest, DegenerateSizesGiveNothingOrStayInRange) {
    EXPECT_EQ(0, FlakeCapacity(0, 0));
    EXPECT_EQ(0, FlakeCapacity(-1920, -1080));
    EXPECT_EQ(0, ActiveFlakeCount(0, 0, 6, 45705));
    EXPECT_EQ(0, ActiveFlakeCount(1920, 1080, 6, 0));
    EXPECT_EQ(0, ActiveFlakeCount(1920, 1080, 6, -15));
    const int huge = FlakeCapacity(INT_MAX, INT_MAX);
    EXPECT_GT(huge, 0);
    EXPECT_EQ(0, huge % 15);
    EXPECT_EQ(huge, ActiveFlakeCount(INT_MAX, INT_MAX, INT_MAX, huge));
}

// Negative sizes with a negative "Star Number" multiply to a large positive
// count; at the very ends the product is 2^63, one past what 64 bits hold.
TEST(FlakeBudgetTest, ExtremeArgumentsGiveTheClampedCount) {
    struct ExtremeCase {
        int width, height, starNumber, capacity, expected;
    };
    const ExtremeCase kCases[] = {
        {INT_MIN, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MIN, 45705, 45705},
        {INT_MIN, INT_MIN, INT_MIN, -15, 0},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0},
        {INT_MAX, INT_MAX, INT_MIN, INT_MAX, 0},
        {INT_MIN, INT_MIN + 2, INT_MIN, INT_MAX, INT_MAX},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX, 0},
        {INT_MIN, INT_MIN, 0, INT_MAX, 0},
        {INT_MIN, INT_MIN, -1, INT_MAX, 0},
        // Small negative sizes stay on the rule: h = -1000, c = -33,
        // 15 * (-33 + (2 * -50 * -1000 + 33) / 100) = 15 * (-33 + 1000).
        {-1000, -1000, -50, INT_MAX, 15 * 967},
    };
    for (const ExtremeCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.starNumber << ", capacity "
                                        << c.capacity);
        EXPECT_EQ(c.expected, ActiveFlakeCount(c.width, c.height, c.starNumber, c.capacity));
    }
}

}  // namespace
