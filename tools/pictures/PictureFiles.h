#pragma once

#include <array>
#include <cstdint>
#include <vector>

// One palette entry.
struct CRgb {
    std::uint8_t m_nRed;
    std::uint8_t m_nGreen;
    std::uint8_t m_nBlue;
};

// A picture of palette indices, rows top-down; pixel (x, y) at x + y * width.
class CIndexedImage {
public:
    CIndexedImage(int width, int height) : m_nWidth(width), m_nHeight(height), m_aPixels(Area(width, height)) {}

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    std::uint8_t At(int x, int y) const { return m_aPixels[Index(x, y)]; }
    void Set(int x, int y, std::uint8_t index) { m_aPixels[Index(x, y)] = index; }

private:
    static std::size_t Area(int width, int height) {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth);
    }

    int m_nWidth;                         // pixels
    int m_nHeight;                        // pixels
    std::vector<std::uint8_t> m_aPixels;  // width x height palette indices
};

// One image of an icon: 4-bit colour indices into the classic 16-colour
// palette, and a mask where true lets the screen show through.
class CIconImage {
public:
    explicit CIconImage(int size)
        : m_colours(size, size), m_aTransparent(static_cast<std::size_t>(size * size), false) {}

    int Size() const { return m_colours.Width(); }
    std::uint8_t Colour(int x, int y) const { return m_colours.At(x, y); }
    bool Transparent(int x, int y) const { return m_aTransparent[static_cast<std::size_t>(x + y * Size())]; }
    void SetColour(int x, int y, std::uint8_t index) { m_colours.Set(x, y, index); }
    void SetTransparent(int x, int y, bool transparent) {
        m_aTransparent[static_cast<std::size_t>(x + y * Size())] = transparent;
    }

private:
    CIndexedImage m_colours;           // indices 0..15
    std::vector<bool> m_aTransparent;  // size x size, row-major
};

// The classic 16 colours, in the order of their indices.
// clang-format off
enum EClassicColour : std::uint8_t {
    kBlack, kDarkRed, kDarkGreen, kOlive, kNavy, kPurple, kTeal, kSilver,
    kGrey, kRed, kGreen, kYellow, kBlue, kFuchsia, kAqua, kWhite,
};
// clang-format on
extern const std::array<CRgb, 16> kClassicPalette;

// A Windows bitmap file of 8 bits per pixel: file header, 40-byte info header,
// all 256 palette entries, bottom-up rows padded to 4 bytes, uncompressed.
std::vector<std::uint8_t> EncodeBitmap8(const CIndexedImage& image, const std::array<CRgb, 256>& palette);

// An icon file holding the images in the order given, each as an icon DIB of
// 4 bits per pixel: info header of twice the height, the classic palette, the
// colour bits, then the 1-bit mask. Transparent pixels get colour 0, so the
// colour bits add nothing where the mask lets the screen through.
std::vector<std::uint8_t> EncodeIcon(const std::vector<CIconImage>& images);
