#include "PictureFiles.h"

const std::array<CRgb, 16> kClassicPalette = {{
    {0x00, 0x00, 0x00},
    {0x80, 0x00, 0x00},
    {0x00, 0x80, 0x00},
    {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80},
    {0x80, 0x00, 0x80},
    {0x00, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80},
    {0xFF, 0x00, 0x00},
    {0x00, 0xFF, 0x00},
    {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF},
    {0xFF, 0x00, 0xFF},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kIconDirSize = 6;
constexpr std::uint32_t kIconEntrySize = 16;

// Bytes of one row of `bits` bits per pixel, padded to 4 bytes as every DIB row is.
std::uint32_t RowBytes(int width, int bits) {
    return (static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bits) + 31u) / 32u * 4u;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFFu);
    Put16(out, value >> 16);
}

void PutInfoHeader(std::vector<std::uint8_t>& out, int width, int height, int bits, std::uint32_t imageBytes,
                   std::uint32_t coloursUsed) {
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);  // planes
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, 0);  // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 0);  // no preferred resolution
    Put32(out, 0);
    Put32(out, coloursUsed);
    Put32(out, 0);  // every colour is important
}

template <std::size_t N>
void PutPalette(std::vector<std::uint8_t>& out, const std::array<CRgb, N>& palette) {
    for (const CRgb& c : palette) {
        out.push_back(c.m_nBlue);
        out.push_back(c.m_nGreen);
        out.push_back(c.m_nRed);
        out.push_back(0);
    }
}

std::uint32_t IconImageBytes(int size) {
    return kInfoHeaderSize + 16u * 4u + static_cast<std::uint32_t>(size) * (RowBytes(size, 4) + RowBytes(size, 1));
}

void PutIconImage(std::vector<std::uint8_t>& out, const CIconImage& image) {
    const int size = image.Size();
    const std::uint32_t colourRow = RowBytes(size, 4);
    const std::uint32_t maskRow = RowBytes(size, 1);
    PutInfoHeader(out, size, 2 * size, 4, static_cast<std::uint32_t>(size) * (colourRow + maskRow), 0);
    PutPalette(out, kClassicPalette);
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(colourRow, 0);
        for (int x = 0; x < size; ++x) {
            const std::uint8_t colour = image.Transparent(x, y) ? 0 : (image.Colour(x, y) & 0x0Fu);
            row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 == 0 ? colour << 4 : colour);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRow, 0);
        for (int x = 0; x < size; ++x)
            if (image.Transparent(x, y))
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeBitmap8(const CIndexedImage& image, const std::array<CRgb, 256>& palette) {
    const std::uint32_t rowBytes = RowBytes(image.Width(), 8);
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(image.Height());
    const std::uint32_t offBits = kFileHeaderSize + kInfoHeaderSize + 256u * 4u;
    std::vector<std::uint8_t> out;
    out.reserve(offBits + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offBits + imageBytes);
    Put32(out, 0);  // reserved
    Put32(out, offBits);
    PutInfoHeader(out, image.Width(), image.Height(), 8, imageBytes, 256);
    PutPalette(out, palette);
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) out.push_back(image.At(x, y));
        for (std::uint32_t pad = static_cast<std::uint32_t>(image.Width()); pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

std::vector<std::uint8_t> EncodeIcon(const std::vector<CIconImage>& images) {
    std::vector<std::uint8_t> out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon, not a cursor
    Put16(out, static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = kIconDirSize + kIconEntrySize * static_cast<std::uint32_t>(images.size());
    for (const CIconImage& image : images) {
        const std::uint32_t bytes = IconImageBytes(image.Size());
        out.push_back(static_cast<std::uint8_t>(image.Size()));  // 256 would be stored as 0
        out.push_back(static_cast<std::uint8_t>(image.Size()));
        out.push_back(16);  // colours
        out.push_back(0);   // reserved
        Put16(out, 1);      // planes
        Put16(out, 4);      // bits per pixel
        Put32(out, bytes);
        Put32(out, offset);
        offset += bytes;
    }
    for (const CIconImage& image : images) PutIconImage(out, image);
    return out;
}
