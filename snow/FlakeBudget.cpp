#include "FlakeBudget.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

int ClampToRange(std::int64_t value, std::int64_t high) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, high));
}

}  // namespace

int FlakeCapacity(int screenWidth, int screenHeight) {
    const std::int64_t s = static_cast<std::int64_t>(screenWidth) + screenHeight;
    const std::int64_t capacity = 15 * (16 * s / 1000 + 99984 * s / 100000);
    // The largest multiple of 15 that an int holds.
    constexpr std::int64_t kLargest = std::numeric_limits<int>::max() / 15 * 15;
    return ClampToRange(capacity, kLargest);
}

int ActiveFlakeCount(int sceneWidth, int sceneHeight, int starNumber, int capacity) {
    const std::int64_t h = (static_cast<std::int64_t>(sceneWidth) + sceneHeight) / 2;
    const std::int64_t c = h / 30;
    const std::int64_t high = std::max(capacity, 0);
    // |starNumber * h| is at most 2^62, reached only when all three are INT_MIN;
    // there the doubled product, 2^63, would not fit, and the count is far
    // beyond any capacity anyway.
    const std::int64_t product = static_cast<std::int64_t>(starNumber) * h;
    if (product > std::numeric_limits<std::int64_t>::max() / 2) return static_cast<int>(high);
    const std::int64_t count = 15 * (c + (2 * product - c) / 100);
    return ClampToRange(count, high);
}
