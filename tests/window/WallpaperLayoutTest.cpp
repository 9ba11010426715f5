// Where the desktop's picture goes on a monitor for each style. Every
// expected rectangle is worked out by hand in the case's comment.
#include <gtest/gtest.h>

#include <ostream>

#include "window/WallpaperLayout.h"

// How a failing case shows a rectangle.
inline void PrintTo(const PixelRect& r, std::ostream* pOut) {
    *pOut << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace {

struct PlaceCase {
    const char* name;
    WallpaperStyle style;
    int width, height;  // the picture's
    PixelRect monitor;
    PixelRect desktop;
    PixelRect expected;
};

// A square monitor, one wider than the 2:1 picture, one taller, and one left
// of and above the primary, with pictures of even and odd sizes.
constexpr PixelRect kSquare = {0, 0, 100, 100};
constexpr PixelRect kWide = {100, 20, 260, 80};
constexpr PixelRect kPair = {0, 0, 260, 100};
constexpr PixelRect kTall = {0, 0, 60, 200};
constexpr PixelRect kLeftAbove = {-800, -100, 0, 500};
constexpr PixelRect kLeftAboveDesktop = {-800, -100, 1024, 768};

const PlaceCase kPlaceCases[] = {
    // (100 - 40) / 2 = 30, (100 - 20) / 2 = 40.
    {"centre, square", WallpaperStyle::Center, 40, 20, kSquare, kPair, {30, 40, 70, 60}},
    // 100 + (160 - 40) / 2 = 160, 20 + (60 - 20) / 2 = 40.
    {"centre, wide", WallpaperStyle::Center, 40, 20, kWide, kPair, {160, 40, 200, 60}},
    // 59 / 2 and 79 / 2 rounded down: the extra pixel on the right and below.
    {"centre, odd", WallpaperStyle::Center, 41, 21, kSquare, kPair, {29, 39, 70, 60}},
    // Larger than the monitor: (100 - 300) / 2 = -100 each way.
    {"centre, larger", WallpaperStyle::Center, 300, 300, kSquare, kPair, {-100, -100, 200, 200}},
    {"centre, left above", WallpaperStyle::Center, 40, 20, kLeftAbove, kLeftAboveDesktop, {-420, 190, -380, 210}},
    // The first tile at the top left of all monitors together.
    {"tile, square", WallpaperStyle::Tile, 40, 20, kSquare, kPair, {0, 0, 40, 20}},
    {"tile, wide", WallpaperStyle::Tile, 40, 20, kWide, kPair, {0, 0, 40, 20}},
    {"tile, left above", WallpaperStyle::Tile, 40, 20, kLeftAbove, kLeftAboveDesktop, {-800, -100, -760, -80}},
    {"stretch, square", WallpaperStyle::Stretch, 40, 20, kSquare, kPair, {0, 0, 100, 100}},
    {"stretch, wide", WallpaperStyle::Stretch, 40, 20, kWide, kPair, {100, 20, 260, 80}},
    // 2:1 on 1:1: the full width, 50 high, (100 - 50) / 2 = 25 from the top.
    {"fit, square", WallpaperStyle::Fit, 40, 20, kSquare, kPair, {0, 25, 100, 75}},
    // 2:1 on 8:3: the full height, 120 wide, 100 + (160 - 120) / 2 = 120.
    {"fit, wide", WallpaperStyle::Fit, 40, 20, kWide, kPair, {120, 20, 240, 80}},
    // 2:1 on 3:10: the full width, 30 high, (200 - 30) / 2 = 85.
    {"fit, tall", WallpaperStyle::Fit, 40, 20, kTall, kPair, {0, 85, 60, 115}},
    // 3:2 on 1:1: 100 wide, 20 * 100 / 30 = 66.7 rounds to 67 high, 33 / 2 = 16.
    {"fit, rounded", WallpaperStyle::Fit, 30, 20, kSquare, kPair, {0, 16, 100, 83}},
    // The same proportions as the monitor: exactly the monitor.
    {"fit, same proportions", WallpaperStyle::Fit, 80, 30, kWide, kPair, {100, 20, 260, 80}},
    // 800 wide, 400 high, -100 + (600 - 400) / 2 = 0.
    {"fit, left above", WallpaperStyle::Fit, 40, 20, kLeftAbove, kLeftAboveDesktop, {-800, 0, 0, 400}},
    // 2:1 on 1:1: the full height, 200 wide, (100 - 200) / 2 = -50.
    {"fill, square", WallpaperStyle::Fill, 40, 20, kSquare, kPair, {-50, 0, 150, 100}},
    // 2:1 on 8:3: the full width, 80 high, 20 + (60 - 80) / 2 = 10.
    {"fill, wide", WallpaperStyle::Fill, 40, 20, kWide, kPair, {100, 10, 260, 90}},
    // 2:1 on 3:10: the full height, 400 wide, (60 - 400) / 2 = -170.
    {"fill, tall", WallpaperStyle::Fill, 40, 20, kTall, kPair, {-170, 0, 230, 200}},
    // 7:3 on 1:1: 100 high, 70 * 100 / 30 = 233.3 rounds to 233 wide,
    // (100 - 233) / 2 = -66.5 rounded down to -67.
    {"fill, rounded", WallpaperStyle::Fill, 70, 30, kSquare, kPair, {-67, 0, 166, 100}},
    // A picture smaller than the monitor grows: 10 x 10 on 160 x 60 covers
    // it at 160 x 160, 20 + (60 - 160) / 2 = -30.
    {"fill, small picture", WallpaperStyle::Fill, 10, 10, kWide, kPair, {100, -30, 260, 130}},
    // Over the rectangle around both monitors, 260 x 100 (2.6:1): the full
    // width, 130 high, (100 - 130) / 2 = -15; the same on either monitor.
    {"span, square", WallpaperStyle::Span, 40, 20, kSquare, kPair, {0, -15, 260, 115}},
    {"span, wide", WallpaperStyle::Span, 40, 20, kWide, kPair, {0, -15, 260, 115}},
    // 1824 x 868 around the monitors (2.1:1), so 2:1 covers it at the full
    // width, 912 high, -100 + (868 - 912) / 2 = -122.
    {"span, left above", WallpaperStyle::Span, 40, 20, kLeftAbove, kLeftAboveDesktop, {-800, -122, 1024, 790}},
};

TEST(WallpaperLayoutTest, EachStyleOnMonitorsOfOtherProportions) {
    for (const PlaceCase& c : kPlaceCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, PlaceWallpaper(c.style, c.width, c.height, c.monitor, c.desktop));
    }
}

// A picture that claims no pixels is placed as one of 1 x 1, and one of
// absurd size stays within int at its far edges.
TEST(WallpaperLayoutTest, DegenerateSizesStayInRange) {
    EXPECT_EQ((PixelRect{49, 49, 50, 50}), PlaceWallpaper(WallpaperStyle::Center, 0, -5, kSquare, kPair));
    const PixelRect fill = PlaceWallpaper(WallpaperStyle::Fill, 1, 2'000'000'000, kWide, kPair);
    EXPECT_EQ(100, fill.left);
    EXPECT_EQ(260, fill.right);
    EXPECT_LT(fill.top, 20);
    EXPECT_GT(fill.bottom, fill.top);
    const PixelRect tile = PlaceWallpaper(WallpaperStyle::Tile, INT32_MAX, INT32_MAX, kLeftAbove, kLeftAboveDesktop);
    EXPECT_GT(tile.right, tile.left);
    EXPECT_GT(tile.bottom, tile.top);
}

TEST(WallpaperLayoutTest, TheRegistryValuesNameTheStyles) {
    struct RegistryCase {
        long style, tile;
        WallpaperStyle expected;
    };
    const RegistryCase kCases[] = {
        {0, 0, WallpaperStyle::Center},  {0, 1, WallpaperStyle::Tile},   {2, 0, WallpaperStyle::Stretch},
        {6, 0, WallpaperStyle::Fit},     {10, 0, WallpaperStyle::Fill},  {22, 0, WallpaperStyle::Span},
        {10, 1, WallpaperStyle::Tile},   {1, 0, WallpaperStyle::Center}, {-3, 0, WallpaperStyle::Center},
        {99, 2, WallpaperStyle::Center},
    };
    for (const RegistryCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "WallpaperStyle " << c.style << ", TileWallpaper " << c.tile);
        EXPECT_EQ(c.expected, WallpaperStyleFromRegistry(c.style, c.tile));
    }
}

}  // namespace
