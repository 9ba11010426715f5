#include <climits>

#include <gtest/gtest.h>

#include "SnowTestSupport.h"
#include "snow/BitmapSurface.h"

namespace {

// A small bitmap with a row stride wider than its rows, every pixel (and the
// padding after each row) holding a distinct value, as the platform stores it.
struct PaddedBitmap {
    static constexpr int kWidth = 5, kHeight = 4, kStride = 7;
    PaddedBitmap() {
        for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = 0x00102030u + static_cast<std::uint32_t>(i);
    }
    std::uint32_t& At(int x, int y) { return bits[static_cast<std::size_t>(y) * kStride + x]; }
    std::vector<std::uint32_t> bits = std::vector<std::uint32_t>(kStride * kHeight);
};

struct Rect {
    int left, top, right, bottom;
};

bool InRect(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "[" << r.left << ", " << r.right << ") x [" << r.top << ", " << r.bottom << ")";
}

TEST(BitmapSurfaceTest, SwapsRedAndBlueAndIgnoresTheTopByteOnRead) {
    struct Case {
        std::uint32_t stored;
        PixelColor read;
    };
    const Case kCases[] = {
        {0x00FF0000, 0x000000FF},  // red
        {0x0000FF00, 0x0000FF00},  // green
        {0x000000FF, 0x00FF0000},  // blue
        {0x00123456, 0x00563412}, {0xFF123456, 0x00563412},
        {0x80FFFFFF, kSnowWhite},  // white however the top byte was left
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.stored);
        std::uint32_t pixel = c.stored;
        CBitmapSurface surface(&pixel, 1, 1, 1);
        EXPECT_EQ(surface.GetPixel(0, 0), c.read);
        surface.SetPixelV(0, 0, c.read);
        EXPECT_EQ(pixel, c.stored & 0x00FFFFFFu);
    }
}

TEST(BitmapSurfaceTest, RowsAreStrideApartAndNothingWrapsIntoTheNext) {
    PaddedBitmap b;
    const std::vector<std::uint32_t> before = b.bits;
    CBitmapSurface surface(b.bits.data(), PaddedBitmap::kWidth, PaddedBitmap::kHeight, PaddedBitmap::kStride);
    EXPECT_EQ(surface.Width(), PaddedBitmap::kWidth);
    EXPECT_EQ(surface.Height(), PaddedBitmap::kHeight);
    EXPECT_EQ(surface.GetPixel(4, 2), CBitmapSurface::ToPixelColor(b.At(4, 2)));
    EXPECT_EQ(surface.GetPixel(0, 3), CBitmapSurface::ToPixelColor(b.At(0, 3)));

    surface.SetPixelV(3, 1, 0x00ABCDEF);
    EXPECT_EQ(b.At(3, 1), 0x00EFCDABu);
    b.At(3, 1) = before[1 * PaddedBitmap::kStride + 3];

    // Just outside each edge: the padding, the row before, the next row.
    for (const auto& p : {std::pair<int, int>{5, 1}, {6, 1}, {-1, 1}, {0, -1}, {0, 4}, {-1, 0}}) {
        SCOPED_TRACE(testing::Message() << p.first << ", " << p.second);
        EXPECT_EQ(surface.GetPixel(p.first, p.second), kInvalidPixel);
        surface.SetPixelV(p.first, p.second, kSnowWhite);
        EXPECT_EQ(b.bits, before);
    }
}

TEST(BitmapSurfaceTest, EmptyForNoBitsNoSizeOrAShortStride) {
    struct Case {
        const char* name;
        bool bits;
        int width, height, stride;
    };
    const Case kCases[] = {
        {"null bits", false, 2, 2, 2},       {"width 0", true, 0, 2, 2},
        {"height 0", true, 2, 0, 2},         {"negative width", true, -2, 2, 2},
        {"negative height", true, 2, -1, 2}, {"stride shorter than a row", true, 2, 2, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> bits(4, 0x00FFFFFF);
        CBitmapSurface surface(c.bits ? bits.data() : nullptr, c.width, c.height, c.stride);
        EXPECT_EQ(surface.Width(), 0);
        EXPECT_EQ(surface.Height(), 0);
        surface.SetClip(0, 0, 2, 2);
        surface.SetPixelV(0, 0, 0x00123456);
        surface.FillRect(0, 0, 2, 2, 0x00123456);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) EXPECT_EQ(surface.GetPixel(x, y), kInvalidPixel) << x << ", " << y;
        EXPECT_EQ(bits, std::vector<std::uint32_t>(4, 0x00FFFFFF));
    }
}

// Clips as set and the rectangle each leaves, within the 5 x 4 bitmap.
struct ClipCase {
    Rect set, effective;
};
// clang-format off
const ClipCase kClipCases[] = {
    {{1, 1, 4, 3}, {1, 1, 4, 3}},
    {{-3, -2, 2, 9}, {0, 0, 2, 4}},      // beyond the bitmap on three sides
    {{3, 0, 100, 1}, {3, 0, 5, 1}},
    {{0, 0, 5, 4}, {0, 0, 5, 4}},
    {{2, 1, 2, 3}, {0, 0, 0, 0}},        // no width
    {{4, 3, 1, 1}, {0, 0, 0, 0}},        // inverted
    {{6, 0, 9, 4}, {0, 0, 0, 0}},        // right of the bitmap
};
// clang-format on

TEST(BitmapSurfaceTest, ReadsAndWritesOnlyInsideTheClip) {
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(testing::Message() << c.set);
        PaddedBitmap b;
        const std::vector<std::uint32_t> before = b.bits;
        CBitmapSurface surface(b.bits.data(), PaddedBitmap::kWidth, PaddedBitmap::kHeight, PaddedBitmap::kStride);
        surface.SetClip(c.set.left, c.set.top, c.set.right, c.set.bottom);
        for (int y = -1; y <= PaddedBitmap::kHeight; ++y)
            for (int x = -1; x <= PaddedBitmap::kStride; ++x) {
                const bool in = InRect(c.effective, x, y);
                const PixelColor expected = in ? CBitmapSurface::ToPixelColor(b.At(x, y)) : kInvalidPixel;
                EXPECT_EQ(surface.GetPixel(x, y), expected) << x << ", " << y;
                surface.SetPixelV(x, y, kSnowWhite);
            }
        for (int y = 0; y < PaddedBitmap::kHeight; ++y)
            for (int x = 0; x < PaddedBitmap::kStride; ++x) {
                const std::uint32_t old = before[static_cast<std::size_t>(y) * PaddedBitmap::kStride + x];
                EXPECT_EQ(b.At(x, y), InRect(c.effective, x, y) ? 0x00FFFFFFu : old) << x << ", " << y;
            }

        surface.ResetClip();
        EXPECT_EQ(surface.GetPixel(0, 0), CBitmapSurface::ToPixelColor(b.At(0, 0)));
        EXPECT_EQ(surface.GetPixel(4, 3), CBitmapSurface::ToPixelColor(b.At(4, 3)));
    }
}

TEST(BitmapSurfaceTest, FillRectCoversItsPartOfTheClip) {
    const Rect kClip = {1, 0, 4, 3};
    const Rect kRects[] = {
        {0, 0, 5, 4}, {2, 1, 3, 2}, {-5, -5, 2, 1}, {3, 2, 9, 9}, {2, 2, 2, 3}, {3, 1, 1, 2}, {4, 0, 5, 4},
    };
    for (const Rect& r : kRects) {
        SCOPED_TRACE(testing::Message() << r);
        PaddedBitmap b;
        const std::vector<std::uint32_t> before = b.bits;
        CBitmapSurface surface(b.bits.data(), PaddedBitmap::kWidth, PaddedBitmap::kHeight, PaddedBitmap::kStride);
        surface.SetClip(kClip.left, kClip.top, kClip.right, kClip.bottom);
        surface.FillRect(r.left, r.top, r.right, r.bottom, 0x00563412);
        for (int y = 0; y < PaddedBitmap::kHeight; ++y)
            for (int x = 0; x < PaddedBitmap::kStride; ++x) {
                const std::uint32_t old = before[static_cast<std::size_t>(y) * PaddedBitmap::kStride + x];
                const bool filled = InRect(r, x, y) && InRect(kClip, x, y);
                EXPECT_EQ(b.At(x, y), filled ? 0x00123456u : old) << x << ", " << y;
            }
    }
}

// Whether a square lies in the clip, against its pixels tested one by one,
// for squares across every edge of a clip inside the bitmap and of a clip
// that is the whole bitmap; and at the limits of an int, where x + reach
// would overflow.
TEST(BitmapSurfaceTest, ClipHoldsSquareExactlyWhenEveryPixelOfItIsInTheClip) {
    const Rect kClips[] = {{1, 0, 4, 3}, {0, 0, 5, 4}, {2, 1, 3, 2}};
    for (const Rect& clip : kClips) {
        PaddedBitmap b;
        CBitmapSurface surface(b.bits.data(), PaddedBitmap::kWidth, PaddedBitmap::kHeight, PaddedBitmap::kStride);
        surface.SetClip(clip.left, clip.top, clip.right, clip.bottom);
        for (int reach = 0; reach <= 2; ++reach)
            for (int y = -4; y <= 8; ++y)
                for (int x = -4; x <= 9; ++x) {
                    bool every = true;
                    for (int dy = -reach; dy <= reach; ++dy)
                        for (int dx = -reach; dx <= reach; ++dx) every = every && InRect(clip, x + dx, y + dy);
                    EXPECT_EQ(surface.ClipHoldsSquare(x, y, reach), every)
                        << clip << " reach " << reach << " at " << x << ", " << y;
                }
        for (const int far : {INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1}) {
            EXPECT_FALSE(surface.ClipHoldsSquare(far, 1, 2)) << far;
            EXPECT_FALSE(surface.ClipHoldsSquare(2, far, 2)) << far;
        }
    }
}

// A surface that records where it is read, in order.
class CReadRecordingSurface final : public CPixelSurface {
public:
    explicit CReadRecordingSurface(const CPixelSurface& inner) : m_inner(inner) {}
    PixelColor GetPixel(int x, int y) const override {
        m_reads.push_back({x, y});
        return m_inner.GetPixel(x, y);
    }
    void SetPixelV(int, int, PixelColor) override {}

    mutable std::vector<std::pair<int, int>> m_reads;

private:
    const CPixelSurface& m_inner;
};

TEST(CaptureBackgroundTest, ReadsColumnByColumnThroughAnySurface) {
    CMemorySurface memory(3, 2, kPictureColor);
    memory.SetPixelV(2, 1, kSnowWhite);
    const CReadRecordingSurface surface(memory);
    CSceneBuffers scene;
    ASSERT_TRUE(scene.Create(3, 2));
    CaptureBackground(scene, surface);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    EXPECT_EQ(surface.m_reads, expected);
    EXPECT_EQ(scene.Background(2, 1), kSnowWhite);
    EXPECT_EQ(scene.Background(1, 1), kPictureColor);
}

TEST(CaptureBackgroundTest, BitmapCaptureGivesTheCellsOfTheGenericOne) {
    struct Case {
        const char* name;
        int sceneWidth, sceneHeight;
        Rect clip;
    };
    const Case kCases[] = {
        {"same size, whole bitmap", 5, 4, {0, 0, 5, 4}},
        {"scene larger than the bitmap", 8, 6, {0, 0, 5, 4}},
        {"scene smaller than the bitmap", 3, 2, {0, 0, 5, 4}},
        {"clip inside", 5, 4, {1, 1, 4, 3}},
        {"clip right of a narrow scene", 2, 4, {3, 0, 5, 4}},
        {"clip below a short scene", 5, 2, {0, 3, 5, 4}},
        {"empty clip", 5, 4, {2, 2, 2, 2}},
        {"empty scene", 0, 0, {0, 0, 5, 4}},
        {"scene with no columns", 0, 3, {0, 0, 5, 4}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        PaddedBitmap b;
        b.At(1, 1) = 0xFF000000u | 0x00FFFFFFu;  // white with a top byte left by the platform
        CBitmapSurface surface(b.bits.data(), PaddedBitmap::kWidth, PaddedBitmap::kHeight, PaddedBitmap::kStride);
        surface.SetClip(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);

        CSceneBuffers fast, generic;
        ASSERT_TRUE(fast.Create(c.sceneWidth, c.sceneHeight));
        ASSERT_TRUE(generic.Create(c.sceneWidth, c.sceneHeight));
        const CPixelSurface& anySurface = surface;  // the same bitmap through the virtual calls
        CaptureBackground(fast, surface);
        CaptureBackground(generic, anySurface);
        for (int y = 0; y < c.sceneHeight; ++y)
            for (int x = 0; x < c.sceneWidth; ++x) {
                EXPECT_EQ(generic.Background(x, y), surface.GetPixel(x, y)) << x << ", " << y;
                EXPECT_EQ(fast.Background(x, y), generic.Background(x, y)) << x << ", " << y;
            }
    }
}

}  // namespace
