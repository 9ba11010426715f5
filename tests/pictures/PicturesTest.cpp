#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tools/pictures/PictureFiles.h"
#include "tools/pictures/Pictures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Committed(const std::string& name) { return std::string(TAVRIN_SOURCE_DIR) + "/res/" + name; }

// Little-endian fields; 0 past the end, so a short file fails the checks instead of crashing.
std::uint32_t U16(const Bytes& b, std::size_t at) {
    return at + 2 <= b.size() ? static_cast<std::uint32_t>(b[at] | b[at + 1] << 8) : 0;
}
std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
std::int32_t I32(const Bytes& b, std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); }

// The fields of a 40-byte info header at `at`.
struct InfoHeader {
    std::uint32_t size;
    std::int32_t width, height;
    std::uint32_t planes, bits, compression, coloursUsed;
};
InfoHeader ReadInfoHeader(const Bytes& b, std::size_t at) {
    return {U32(b, at),      I32(b, at + 4),  I32(b, at + 8), U16(b, at + 12),
            U16(b, at + 14), U32(b, at + 16), U32(b, at + 32)};
}

// A directory of its own under the test's temporary directory, removed afterwards.
class PicturesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "pictures-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_strDir = pattern;
    }
    void TearDown() override {
        if (!m_strDir.empty()) std::filesystem::remove_all(m_strDir);
    }

    std::string m_strDir;
};

TEST_F(PicturesTest, GeneratorMakesTheCommittedFiles) {
    std::string error;
    ASSERT_TRUE(WritePictures(m_strDir, error)) << error;
    for (const char* name : {"banner.bmp", "Tavrin.ico"}) {
        SCOPED_TRACE(name);
        const Bytes committed = ReadFile(Committed(name));
        ASSERT_FALSE(committed.empty());
        // Compared as a whole; on a mismatch, regenerate and look at the picture.
        EXPECT_TRUE(ReadFile(m_strDir + "/" + name) == committed)
            << "res/" << name << " differs from what make_pictures writes";
    }
}

TEST_F(PicturesTest, WritingIntoAMissingDirectoryFails) {
    std::string error;
    EXPECT_FALSE(WritePictures(m_strDir + "/missing", error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST(BannerTest, IsAn8BitBitmapWithAFullPaletteBottomUp) {
    const Bytes b = ReadFile(Committed("banner.bmp"));
    ASSERT_GE(b.size(), 1078u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    const std::size_t rowBytes = 500;  // already a multiple of 4
    const std::size_t offBits = 14 + 40 + 256 * 4;
    EXPECT_EQ(U32(b, 2), b.size());
    EXPECT_EQ(b.size(), offBits + rowBytes * 250);
    EXPECT_EQ(U32(b, 10), offBits);
    const InfoHeader h = ReadInfoHeader(b, 14);
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.width, 500);
    EXPECT_EQ(h.height, 250);  // positive: bottom-up
    EXPECT_EQ(h.planes, 1u);
    EXPECT_EQ(h.bits, 8u);
    EXPECT_EQ(h.compression, 0u);
    EXPECT_EQ(h.coloursUsed, 256u);

    // Stored bottom-up: the first stored row is the snow at the foot of the
    // picture, the last one the night sky at its top.
    const auto rowBrightness = [&](std::size_t stored) {
        double sum = 0;
        for (std::size_t x = 0; x < 500; ++x) {
            const std::size_t entry = 54 + 4 * b[offBits + stored * rowBytes + x];
            sum += b[entry] + b[entry + 1] + b[entry + 2];
        }
        return sum / (500 * 3);
    };
    EXPECT_GT(rowBrightness(0), 180.0);
    EXPECT_LT(rowBrightness(249), 60.0);

    // The gradients use the palette: nearly every entry appears.
    const std::set<std::uint8_t> used(b.begin() + static_cast<std::ptrdiff_t>(offBits), b.end());
    EXPECT_GE(used.size(), 200u);
}

TEST(IconTest, HoldsA16AndA32ImageOf16Colours) {
    const Bytes b = ReadFile(Committed("Tavrin.ico"));
    ASSERT_GE(b.size(), 38u);
    EXPECT_EQ(U16(b, 0), 0u);
    EXPECT_EQ(U16(b, 2), 1u);  // an icon
    ASSERT_EQ(U16(b, 4), 2u);
    std::size_t expectedOffset = 6 + 2 * 16;
    const int kSizes[] = {16, 32};
    for (int i = 0; i < 2; ++i) {
        const int size = kSizes[i];
        SCOPED_TRACE(testing::Message() << size << " x " << size);
        const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
        EXPECT_EQ(b[entry], size);
        EXPECT_EQ(b[entry + 1], size);
        EXPECT_EQ(b[entry + 2], 16);  // colours
        EXPECT_EQ(b[entry + 3], 0);
        EXPECT_EQ(U16(b, entry + 4), 1u);  // planes
        EXPECT_EQ(U16(b, entry + 6), 4u);  // bits per pixel
        const std::size_t colourRow = size == 16 ? 8 : 16;
        const std::size_t maskRow = 4;  // 16 or 32 bits, padded to 4 bytes
        const std::size_t bytes = 40 + 16 * 4 + static_cast<std::size_t>(size) * (colourRow + maskRow);
        EXPECT_EQ(U32(b, entry + 8), bytes);
        ASSERT_EQ(U32(b, entry + 12), expectedOffset);
        ASSERT_LE(expectedOffset + bytes, b.size());

        const InfoHeader h = ReadInfoHeader(b, expectedOffset);
        EXPECT_EQ(h.size, 40u);
        EXPECT_EQ(h.width, size);
        EXPECT_EQ(h.height, 2 * size);  // colour bits and mask
        EXPECT_EQ(h.planes, 1u);
        EXPECT_EQ(h.bits, 4u);
        EXPECT_EQ(h.compression, 0u);
        for (int c = 0; c < 16; ++c) {
            const std::size_t at = expectedOffset + 40 + 4 * static_cast<std::size_t>(c);
            EXPECT_EQ(b[at + 2], kClassicPalette[static_cast<std::size_t>(c)].m_nRed) << "colour " << c;
            EXPECT_EQ(b[at + 1], kClassicPalette[static_cast<std::size_t>(c)].m_nGreen) << "colour " << c;
            EXPECT_EQ(b[at], kClassicPalette[static_cast<std::size_t>(c)].m_nBlue) << "colour " << c;
        }

        // Pixel (x, y) counted from the top, read from bottom-up rows.
        const std::size_t bits = expectedOffset + 40 + 64;
        const std::size_t mask = bits + static_cast<std::size_t>(size) * colourRow;
        const auto colour = [&](int x, int y) {
            const std::uint8_t pair = b[bits + static_cast<std::size_t>(size - 1 - y) * colourRow + x / 2];
            return x % 2 == 0 ? pair >> 4 : pair & 0x0F;
        };
        const auto transparent = [&](int x, int y) {
            return (b[mask + static_cast<std::size_t>(size - 1 - y) * maskRow + x / 8] & (0x80 >> (x % 8))) != 0;
        };
        // The mask lets the screen through around the window, and there the colour adds nothing.
        EXPECT_TRUE(transparent(0, 0));
        EXPECT_TRUE(transparent(size - 1, size - 1));
        EXPECT_EQ(colour(0, 0), kBlack);
        EXPECT_FALSE(transparent(size / 2, size / 2));
        // The title bar at the top, the drift at the foot of the client area.
        EXPECT_EQ(colour(size / 3, 3 * size / 16 + 1), kNavy);
        EXPECT_EQ(colour(size / 3, size - 3 * size / 16), kWhite);
        expectedOffset += bytes;
    }
    EXPECT_EQ(expectedOffset, b.size());
}

// The writers, on pictures small enough to check byte by byte.
TEST(PictureFilesTest, Bitmap8StoresRowsBottomUpPaddedTo4Bytes) {
    CIndexedImage image(3, 2);
    const std::uint8_t kTop[] = {1, 2, 3};
    const std::uint8_t kBottom[] = {4, 5, 6};
    for (int x = 0; x < 3; ++x) {
        image.Set(x, 0, kTop[x]);
        image.Set(x, 1, kBottom[x]);
    }
    std::array<CRgb, 256> palette{};
    palette[1] = {0x11, 0x22, 0x33};
    const Bytes b = EncodeBitmap8(image, palette);
    ASSERT_EQ(b.size(), 1078u + 2 * 4);
    EXPECT_EQ(U32(b, 2), b.size());
    EXPECT_EQ(U32(b, 14 + 20), 8u);  // image bytes
    // Palette entries are blue, green, red, 0.
    EXPECT_EQ(Bytes(b.begin() + 58, b.begin() + 62), (Bytes{0x33, 0x22, 0x11, 0}));
    EXPECT_EQ(Bytes(b.begin() + 1078, b.end()), (Bytes{4, 5, 6, 0, 1, 2, 3, 0}));
}

TEST(PictureFilesTest, IconPutsTheLeftPixelInTheHighNibbleAndBit) {
    CIconImage image(16);
    image.SetColour(0, 0, kRed);
    image.SetColour(1, 0, kBlue);
    image.SetColour(2, 15, kYellow);  // a transparent pixel's colour is dropped
    image.SetTransparent(2, 15, true);
    image.SetTransparent(9, 15, true);
    const Bytes b = EncodeIcon({image});
    ASSERT_EQ(b.size(), 6u + 16 + 40 + 64 + 16 * 8 + 16 * 4);
    const std::size_t bits = 6 + 16 + 40 + 64;
    const std::size_t mask = bits + 16 * 8;
    // Row 15 is stored first, row 0 last.
    EXPECT_EQ(Bytes(b.begin() + bits, b.begin() + bits + 8), Bytes(8, 0));
    EXPECT_EQ(b[bits + 15 * 8], kRed << 4 | kBlue);
    EXPECT_EQ(Bytes(b.begin() + mask, b.begin() + mask + 4), (Bytes{0x20, 0x40, 0, 0}));
    EXPECT_EQ(Bytes(b.begin() + mask + 4, b.end()), Bytes(15 * 4, 0));
}

}  // namespace
